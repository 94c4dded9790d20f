// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/windows/CUpdateInfoListItemUI.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <array>

#include "ui/Language.h"
#include "ui/LayoutLoader.h"
#include "ui/WindowBase.h"

namespace vestra::app {
namespace {

using update::UpdateRowState;

constexpr char kLayout[] = "XML/CustomControlXML/device_Update_list_item.xml";

// What a state shows: progress, done mark, a tick box that can be used, and the tick box's
// text colours (normal, checked, disabled) as ARGB.
struct StateLook {
    bool progress;
    bool done;
    bool tick;
    std::array<QRgb, 3> colours;
};

constexpr std::array<QRgb, 3> kGrey = {0xFFFFFFFF, 0xFFFFFFFF, 0xFF666666};
constexpr std::array<QRgb, 3> kBlue = {0xFF0099FF, 0xFF0099FF, 0xFF0078C8};

constexpr std::array<StateLook, 9> kLooks = {{
    {false, false, false, kGrey},  // 0 older
    {false, false, true, kBlue},   // 1 needs an update
    {false, false, true, kBlue},   // 2
    {false, false, false, kBlue},  // 3 waiting for download
    {true, false, false, kBlue},   // 4 downloading
    {false, true, false, kBlue},   // 5 downloaded
    {true, false, false, kBlue},   // 6 updating
    {false, false, false, kGrey},  // 7 up to date
    {false, false, true, kBlue},   // 8 failed
}};

QString Css(QRgb colour) {
    const QColor c = QColor::fromRgba(colour);
    return QString("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

template <typename T>
T* Child(const QWidget* parent, const char* name) {
    return qobject_cast<T*>(
        ui::WindowBase::FindSubControlByName(const_cast<QWidget*>(parent), name));
}

}  // namespace

CUpdateInfoListItemUI::CUpdateInfoListItemUI(QWidget* parent) : QFrame(parent) {
    setFixedHeight(50);
}

bool CUpdateInfoListItemUI::Build(const ui::ResourceIndex& resources, QString& error) {
    if (!ui::LoadLayoutInto(this, resources, kLayout, error)) return false;
    // An empty new version is hidden; its column stays so that the states line up.
    if (QWidget* available = Child<QLabel>(this, "updateRev")) {
        QSizePolicy policy = available->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        available->setSizePolicy(policy);
    }
    return true;
}

QCheckBox* CUpdateInfoListItemUI::TickBox() const {
    return Child<QCheckBox>(this, "check_name_select");
}

bool CUpdateInfoListItemUI::IsTicked() const {
    return TickBox() && TickBox()->isChecked();
}

void CUpdateInfoListItemUI::ShowRow(const update::UpdateRow& row, const ui::Language* language) {
    SetState(static_cast<int>(row.state), language);
    // The check decides the tick box after the state's own look.
    if (QCheckBox* tick = TickBox()) {
        // The window learns of ticks the user makes, not of the ones shown here.
        const QSignalBlocker blocker(tick);
        tick->setText(QString::fromStdString(row.name));
        tick->setChecked(row.ticked);
        tick->setEnabled(row.tickEnabled);
    }
    if (auto* old = Child<QLabel>(this, "OldRev")) old->setText(QString::fromStdString(row.oldRev));
    if (auto* available = Child<QLabel>(this, "updateRev")) {
        available->setText(QString::fromStdString(row.newRev));
        available->setVisible(!row.newRev.empty());
    }
    // The user data of the row: where its download is.
    setProperty("download", QString::fromStdString(row.downloadAddress));
}

void CUpdateInfoListItemUI::SetState(int state, const ui::Language* language) {
    if (state == m_state) return;
    m_state = state;
    if (state < 0 || state >= static_cast<int>(kLooks.size())) return;
    const StateLook& look = kLooks[static_cast<size_t>(state)];
    const auto rowState = static_cast<UpdateRowState>(state);
    if (auto* text = Child<QLabel>(this, "update_status_text")) {
        const QString id = QString::fromUtf8(update::StateTextId(rowState).data());
        text->setProperty("textid", id);
        text->setText(
            ui::TextOr(language, id, QString::fromUtf8(update::StateEnglish(rowState).data())));
    }
    if (QWidget* progress = Child<QProgressBar>(this, "update_status_ing"))
        progress->setVisible(look.progress);
    if (QWidget* value = Child<QLabel>(this, "update_progress_value"))
        value->setVisible(look.progress);
    if (QWidget* done = Child<QLabel>(this, "update_status_ok")) done->setVisible(look.done);
    if (QCheckBox* tick = TickBox()) {
        tick->setEnabled(look.tick);
        tick->setStyleSheet(
            QString("QCheckBox { color: %1; } QCheckBox:checked { color: %2; } "
                    "QCheckBox:disabled { color: %3; }")
                .arg(Css(look.colours[0]), Css(look.colours[1]), Css(look.colours[2])));
    }
}

void CUpdateInfoListItemUI::enterEvent(QEnterEvent* event) {
    SetHighlight(!IsTicked());
    QFrame::enterEvent(event);
}

void CUpdateInfoListItemUI::leaveEvent(QEvent* event) {
    SetHighlight(false);
    QFrame::leaveEvent(event);
}

void CUpdateInfoListItemUI::SetHighlight(bool on) {
    setFrameShape(on ? QFrame::Box : QFrame::NoFrame);
}

}  // namespace vestra::app
