// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/pages/CShootControlUI.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QStackedWidget>
#include <algorithm>
#include <array>
#include <functional>

#include "app/pages/PanelControls.h"
#include "device/model/CHalvorinMouseDevice.h"
#include "device/protocol/ResultCode.h"
#include "platform/DebugLog.h"
#include "platform/Paths.h"
#include "profile/BulletPattern.h"
#include "ui/FileDialogs.h"
#include "ui/IndexedName.h"
#include "ui/LayoutLoader.h"

namespace vestra::app {
namespace {

// These are the last valid gun and bullet indexes; SelectGun and SelectBullet clamp into 0 through
// them.
constexpr int kLastGun = profile::BulletPattern::kGunCount - 1;
constexpr int kLastBullet = profile::BulletPattern::kBulletCount - 1;
// kMaxMove and kMaxDelay are the largest values the 8-bit offsets and the 16-bit delay of a bullet
// can hold, matching the casts in SaveBullet.
constexpr int kMaxMove = 255;
constexpr int kMaxDelay = 65535;
constexpr char kFilter[] = "Shoot Files(*.shoot *.Shoot)";

// Text that is not a number counts as 0; a number is held to what the mouse stores.
int EditNumber(QWidget* root, const char* name, int maximum) {
    auto* edit = FindIn<QLineEdit>(root, name);
    // toInt gives 0 for text that is not a number, and the clamp then turns "300" into 255 for a
    // maximum of 255 and "-5" into 0. A missing edit also reads as 0.
    return edit ? std::clamp(edit->text().trimmed().toInt(), 0, maximum) : 0;
}

bool IsChecked(QWidget* root, const char* name) {
    auto* check = FindIn<QAbstractButton>(root, name);
    return check && check->isChecked();
}

std::filesystem::path LocalPath(const QString& path) {
    return std::filesystem::path(path.toStdString());
}

// Draws a picture again when its label changes size: the layout gives the label its size only
// once the page is shown.
class RedrawOnResize : public QObject {
public:
    // The filter is a child of the picture, so it is deleted along with the label it watches.
    RedrawOnResize(QWidget* picture, std::function<void()> redraw)
        : QObject(picture), m_redraw(std::move(redraw)) {
        picture->installEventFilter(this);
    }
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Resize) m_redraw();
        return false;
    }

private:
    std::function<void()> m_redraw;
};

}  // namespace

CShootControlUI::CShootControlUI(model::CHalvorinMouseDevice& mouse, QWidget* host,
                                 const PanelContext& context)
    : m_mouse(mouse), m_context(context) {
    // The order below matters. The data folder is set and broken pattern files are restored before
    // SelectGun draws the picture and SelectBullet loads the first bullet. The gun is chosen
    // before the bullet because loading reads that gun's file.
    m_content = context.LoadLayout(host, kLayoutId, "bullet pattern editor");
    for (int gun = 0; gun <= kLastGun; ++gun) {
        if (auto* picture = FindIn<QLabel>(m_content, "shoot_image_" + QString::number(gun))) {
            // The picture follows the label's size instead of setting it.
            picture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
            // Each gun's picture triggers a redraw on resize, but ShowPatternPicture draws only
            // the currently selected gun's picture.
            new RedrawOnResize(picture, [this] { ShowPatternPicture(); });
        }
    }
    m_dataFolder = mouse.DataFolder();
    m_defaultFolder = Paths::ShippedFolder("DefaultData");
    profile::BulletPattern::RestoreBroken(m_dataFolder, m_defaultFolder);
    SelectGun(0);
    SelectBullet(0);
}

QString CShootControlUI::Text(const char* id, const char* english) const {
    return m_context.window.Text(id, QString::fromUtf8(english));
}

void CShootControlUI::Tell(const QString& text) const {
    // Messages are shown with a confirm button and as literal text, not as a text id.
    m_context.ShowMessage(text, ButtonMode::Confirm, TextKind::Literal);
}

std::filesystem::path CShootControlUI::GunFile(int gun) const {
    return m_dataFolder / profile::BulletPattern::FileName(gun);
}

bool CShootControlUI::Notify(const ui::Notification& notification) {
    QWidget* sender = notification.sender;
    if (!ComesFromWithin(m_content, notification)) return false;
    const QString name = sender->objectName();
    // Names that split into a prefix and a number, such as the gun and bullet options, give the
    // prefix compared below and the index passed on. Other names get an empty prefix and -1.
    const std::optional<ui::IndexedName> indexed = ui::SplitIndexedName(name.toStdString());
    const std::string prefix = indexed ? indexed->prefix : std::string();
    const int index = indexed ? indexed->index : -1;
    using ui::NotifyType;
    switch (notification.type) {
        case NotifyType::SelectChanged:
            // The direction checks are handled before the wParam test because their text must
            // change both when checked and when cleared.
            if (name == "bullet_x_check" || name == "bullet_y_check") {
                ShowDirections();
            } else if (notification.wParam == 0) {
                // Consumed without action, so only the option gaining the selection is acted on.
                return true;  // the option that was left
            } else if (prefix == "shoot_gun_op_") {
                // SelectGun does not reload the edits, so LoadBullet fills them with the same
                // bullet number of the newly chosen gun.
                SelectGun(index);
                LoadBullet(m_gun, m_bullet);
            } else if (prefix == "bullet_op_") {
                SelectBullet(index);
            } else {
                return false;
            }
            return true;
        case NotifyType::KillFocus:
            // A bullet is saved when focus leaves one of the three number fields; these names must
            // match the layout's spelling.
            if (name != "bullet_x_eidt" && name != "bullet_y_eidt" && name != "bullet_delay_eidt")
                return false;
            SaveBullet(m_gun, m_bullet);
            return true;
        case NotifyType::Click:
            // Stepping past either end is held by the clamp in SelectBullet, so prev at the first
            // bullet stays there.
            if (name == "bullet_selected_prev") {
                SelectBullet(m_bullet - 1);
            } else if (name == "bullet_selected_next") {
                SelectBullet(m_bullet + 1);
            } else if (name == "shootdate_save_btn") {
                WritePatterns();
            } else if (name == "shootdate_reset_btn") {
                RestorePattern(m_gun);
            } else if (name == "shootdate_import_btn") {
                // A cancelled dialog gives an empty path, which ImportPattern and ExportPattern
                // ignore.
                ImportPattern(ui::AskForFile(m_context.owner, ui::FileDialogKind::Open,
                                             Text("shoot_import_title", "Import a bullet pattern"),
                                             kFilter));
            } else if (name == "shootdate_export_btn") {
                ExportPattern(ui::AskForFile(
                    m_context.owner, ui::FileDialogKind::Save,
                    Text("shoot_export_title", "Export the bullet pattern"), kFilter,
                    QString::fromStdString(profile::BulletPattern::FileName(m_gun))));
            } else {
                return false;
            }
            return true;
        default:
            return false;
    }
}

void CShootControlUI::Refresh() {
    // Rereads the current bullet from its file, so any text typed but not yet saved is replaced.
    LoadBullet(m_gun, m_bullet);
}

void CShootControlUI::SelectGun(int gun) {
    // An out-of-range gun is clamped, and the picture page is switched only when the stacked
    // widget has a page for it.
    m_gun = std::clamp(gun, 0, kLastGun);
    ShowOnlyChecked(m_content, "shoot_gun_op_", 0, kLastGun, m_gun);
    if (auto* pictures = FindIn<QStackedWidget>(m_content, "shoot_image_display_switch")) {
        if (m_gun < pictures->count()) pictures->setCurrentIndex(m_gun);
    }
    ShowPatternPicture();
}

void CShootControlUI::SelectBullet(int bullet) {
    m_bullet = std::clamp(bullet, 0, kLastBullet);
    ShowOnlyChecked(m_content, "bullet_op_", 0, kLastBullet, m_bullet);
    // The shown number is one-based: bullet 0 shows as 1.
    ShowText(m_content, "bullet_select_index", QString::number(m_bullet + 1));
    LoadBullet(m_gun, m_bullet);
}

void CShootControlUI::LoadBullet(int gun, int bullet) {
    const profile::Bullet value = profile::BulletPattern::LoadBullet(GunFile(gun), bullet);
    // The direction checks are set before ShowDirections so their texts follow the loaded values.
    // The picture is redrawn so the selected bullet's dot moves.
    ShowChecked(m_content, "bullet_x_check", value.left);
    ShowChecked(m_content, "bullet_y_check", value.up);
    ShowDirections();
    ShowText(m_content, "bullet_x_eidt", QString::number(value.x));
    ShowText(m_content, "bullet_y_eidt", QString::number(value.y));
    ShowText(m_content, "bullet_delay_eidt", QString::number(value.delayMs));
    ShowPatternPicture();
}

void CShootControlUI::SaveBullet(int gun, int bullet) {
    // The bullet is built from the widgets, not from the file, so the three edits and both checks
    // are written together.
    profile::Bullet value;
    value.x = static_cast<uint8_t>(EditNumber(m_content, "bullet_x_eidt", kMaxMove));
    value.y = static_cast<uint8_t>(EditNumber(m_content, "bullet_y_eidt", kMaxMove));
    value.delayMs = static_cast<uint16_t>(EditNumber(m_content, "bullet_delay_eidt", kMaxDelay));
    value.left = IsChecked(m_content, "bullet_x_check");
    value.up = IsChecked(m_content, "bullet_y_check");
    if (profile::BulletPattern::SaveBullet(GunFile(gun), bullet, value) !=
        profile::JsonFile::WriteResult::Ok) {
        Tell(Text("message_text_24", "The file could not be written.") + ' ' +
             QString::fromStdString(profile::JsonFile::LastFailure()));
    }
    // Numbers the mouse cannot hold show as what was stored.
    LoadBullet(gun, bullet);
}

void CShootControlUI::ShowDirections() {
    // Each direction check has a text id and English text for its checked and cleared states;
    // checked means left for x and up for y.
    struct Direction {
        const char* check;
        const char* selected;
        const char* cleared;
        const char* selectedEnglish;
        const char* clearedEnglish;
    };
    constexpr Direction kDirections[] = {
        {"bullet_x_check", "mouse_move_to_left_text", "mouse_move_to_right_text", "Move left",
         "Move right"},
        {"bullet_y_check", "mouse_move_to_up_text", "mouse_move_to_down_text", "Move up",
         "Move down"},
    };
    for (const Direction& direction : kDirections) {
        auto* check = FindIn<QAbstractButton>(m_content, direction.check);
        if (!check) continue;
        const bool selected = check->isChecked();
        // The text id goes along, so a change of language keeps the text right.
        check->setProperty("textid", selected ? direction.selected : direction.cleared);
        check->setText(selected ? Text(direction.selected, direction.selectedEnglish)
                                : Text(direction.cleared, direction.clearedEnglish));
    }
}

void CShootControlUI::RestorePattern(int gun) {
    // On failure the message names the default file that could not be used. In either case
    // SelectBullet reloads the edits and picture from whatever the gun's file now holds.
    if (!profile::BulletPattern::Restore(m_dataFolder, m_defaultFolder, gun)) {
        Tell(Text("message_text_6",
                  "The file could not be read or is not a valid file of this kind.") +
             ' ' +
             QString::fromStdString(
                 (m_defaultFolder / profile::BulletPattern::FileName(gun)).string()));
    }
    SelectBullet(m_bullet);
}

void CShootControlUI::ImportPattern(const QString& path) {
    if (path.isEmpty()) return;
    const profile::PatternFileOutcome outcome =
        profile::BulletPattern::Import(m_dataFolder, m_gun, LocalPath(path));
    if (outcome == profile::PatternFileOutcome::Done) {
        SelectBullet(m_bullet);
        Tell(Text("message_text_9", "The file was imported."));
    } else {
        TellFileFailure(outcome);
    }
}

void CShootControlUI::TellFileFailure(profile::PatternFileOutcome outcome) const {
    // Only WriteFailed gets the write message; every other outcome that is not Done gets the read
    // message.
    if (outcome == profile::PatternFileOutcome::WriteFailed) {
        Tell(Text("message_text_24", "The file could not be written."));
    } else {
        Tell(Text("message_text_6",
                  "The file could not be read or is not a valid file of this kind."));
    }
}

void CShootControlUI::ExportPattern(const QString& path) {
    if (path.isEmpty()) return;
    const profile::PatternFileOutcome outcome =
        profile::BulletPattern::Export(m_dataFolder, m_gun, LocalPath(path));
    if (outcome == profile::PatternFileOutcome::Done) {
        Tell(Text("message_text_8", "The file was exported."));
    } else {
        TellFileFailure(outcome);
    }
}

void CShootControlUI::WritePatterns() {
    const int result = m_mouse.WriteShootPatterns();
    // A pattern-image error takes priority over the result code and is shown with its reason
    // inserted at %1.
    if (!m_mouse.ShootImageError().empty()) {
        Tell(Text("shoot_image_error_text", "The bullet patterns cannot be sent: %1")
                 .arg(QString::fromStdString(m_mouse.ShootImageError())));
    } else if (result != protocol::RESULT_OK) {
        Tell(Text("message_text_10",
                  "The device did not answer. Check the connection and try "
                  "again."));
    } else {
        Tell(Text("shoot_written_text", "The bullet patterns were written to the mouse."));
    }
}

void CShootControlUI::ShowPatternPicture() {
    auto* picture = FindIn<QLabel>(m_content, "shoot_image_" + QString::number(m_gun));
    if (!picture) return;
    // The pointer's path over the 30 bullets, from the top centre; the selected bullet stands out.
    std::array<QPointF, profile::BulletPattern::kBulletCount + 1> points{};
    // The bounds start as a 1-by-1 box at the origin and grow by a 1-by-1 box per point. Their
    // width and height are therefore never zero, and the scale below never divides by zero.
    QRectF bounds(0, 0, 1, 1);
    for (int b = 0; b < profile::BulletPattern::kBulletCount; ++b) {
        const profile::Bullet bullet = profile::BulletPattern::LoadBullet(GunFile(m_gun), b);
        points[b + 1] = points[b] + QPointF(bullet.left ? -bullet.x : bullet.x,
                                            bullet.up ? -bullet.y : bullet.y);
        bounds |= QRectF(points[b + 1], QSizeF(1, 1));
    }
    // The label's size is used with a 40-pixel minimum so that the 12-pixel margins on both sides
    // still leave room to draw.
    const QSize size = picture->contentsRect().size().expandedTo(QSize(40, 40));
    // The pixmap is made at device pixels and tagged with the ratio, so it stays sharp on
    // high-density screens.
    QPixmap pixmap(size * picture->devicePixelRatioF());
    pixmap.setDevicePixelRatio(picture->devicePixelRatioF());
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    constexpr double kMargin = 12;
    // One scale for both axes keeps the shape. For example, a straight drop of 300 gives bounds 1
    // wide and 301 high, and in a 200 by 300 label the scale is min(176/1, 276/301), about 0.92.
    const double scale = std::min((size.width() - 2 * kMargin) / bounds.width(),
                                  (size.height() - 2 * kMargin) / bounds.height());
    auto place = [&](QPointF point) {
        // The pattern is centred across the label and hangs from the top margin, matching a path
        // that starts at the top centre.
        return QPointF(size.width() / 2.0 + (point.x() - bounds.center().x()) * scale,
                       kMargin + (point.y() - bounds.top()) * scale);
    };
    QPainterPath path(place(points[0]));
    for (size_t i = 1; i < points.size(); ++i) path.lineTo(place(points[i]));
    painter.setPen(QPen(QColor(0x8b, 0x92, 0xa3), 1.5));
    painter.drawPath(path);
    // The dots are drawn after the line so they cover it, with the selected bullet larger and in a
    // different colour.
    for (int b = 0; b < profile::BulletPattern::kBulletCount; ++b) {
        const bool selected = b == m_bullet;
        painter.setPen(Qt::NoPen);
        painter.setBrush(selected ? QColor(0x00, 0xc2, 0xff) : QColor(0xe6, 0xe8, 0xee));
        painter.drawEllipse(place(points[b + 1]), selected ? 5.0 : 2.5, selected ? 5.0 : 2.5);
    }
    painter.end();
    picture->setPixmap(pixmap);
}

}  // namespace vestra::app
