// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/windows/CSetWnd.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/windows/CUpdateInfoListItemUI.h"
#include "platform/Autostart.h"
#include "platform/DebugLog.h"

namespace vestra::app {
namespace {

using update::UpdateRow;
using update::UpdateStatus;

// Looks the status text up by its language id, with the English text as the fallback.
QString StatusText(const WindowContext& context, UpdateStatus status) {
    return context.Text(QString::fromUtf8(update::StatusTextId(status).data()),
                        QString::fromUtf8(update::StatusEnglish(status).data()));
}

}  // namespace

CSetWnd::CSetWnd(QWidget* owner) : WindowBase(owner) {
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // s_open is a QPointer, so OpenWindow returns null once this window is destroyed; a newer
    // CSetWnd takes its place.
    s_open = this;
}

CSetWnd::~CSetWnd() {
    if (m_check) m_check->Stop();
}

bool CSetWnd::Prepare(const WindowContext& context, const QStringList& languageTexts,
                      int languageIndex) {
    m_context = context;
    if (!context.resources || !Create(*context.resources, "setwnd.xml")) return false;
    setWindowTitle("  ");
    resize(kWidth, kHeight);
    if (context.language) context.language->ApplyLanguage(this);

    if (auto* languages = qobject_cast<QComboBox*>(FindControl("Language_combox_info"))) {
        // The blocker keeps filling and selecting the box from emitting its change signals while
        // it lives.
        const QSignalBlocker blocker(languages);
        languages->addItems(languageTexts);
        languages->setCurrentIndex(languageIndex);
    }
    if (auto* autostart = qobject_cast<QAbstractButton*>(FindControl("autostart_check"))) {
        const QSignalBlocker blocker(autostart);
        autostart->setChecked(Autostart::IsOn());
    }
    if (!update::HttpClient::kBuiltIn) {
        // Built without the update check: nothing to show or ask.
        for (const char* name : {"update_section_title", "get_update_tab_layout"}) {
            if (QWidget* control = FindControl(name)) control->hide();
        }
    }
    ShowMaximizedButtons();
    // The status starts as Checking, so the ring shows until the check reports otherwise.
    ShowUpdateStatus(UpdateStatus::Checking);
    return true;
}

void CSetWnd::StartCheck(std::vector<update::UpdateModelRow> items,
                         const update::UpdateServer& server,
                         const std::filesystem::path& dataFolder) {
    // A second call while a check exists does nothing, and without the built-in HTTP client no
    // check is started.
    if (!update::HttpClient::kBuiltIn || m_check) return;
    // The date is read before the check starts so that an up-to-date status can append it.
    m_lastCheckDate = QString::fromStdString(update::UpdateTimeFile(dataFolder).ReadOrCreate());
    m_check = std::make_unique<update::UpdateCheck>(std::move(items), server, dataFolder);
    m_check->Start(*this);
}

void CSetWnd::OnRows(const std::vector<UpdateRow>& rows) {
    // Called on the check's thread; the rows are copied into the lambda and shown later on this
    // window's thread.
    QMetaObject::invokeMethod(
        this, [this, rows] { ShowRows(rows); }, Qt::QueuedConnection);
}

void CSetWnd::OnStatus(UpdateStatus status) {
    QMetaObject::invokeMethod(
        this,
        [this, status] {
            ShowUpdateStatus(status);
            // Checking is not a final status; any other one marks the check done and emits
            // CheckDone, once per such report.
            if (status == UpdateStatus::Checking) return;
            m_checkDone = true;
            emit CheckDone();
        },
        Qt::QueuedConnection);
}

void CSetWnd::ShowRows(const std::vector<UpdateRow>& rows) {
    m_rows = rows;
    QWidget* list = FindControl("device_update_list_info");
    auto* layout = list ? qobject_cast<QVBoxLayout*>(list->layout()) : nullptr;
    if (!layout) return;
    // Item widgets are reused and only the missing ones are built: with 2 items and 5 rows, 3 new
    // items are added.
    while (m_items.size() < m_rows.size()) {
        auto* item = new CUpdateInfoListItemUI(list);
        QString error;
        if (!item->Build(*m_context.resources, error)) {
            DebugLog::Write("update list row not built: " + error.toStdString());
            delete item;
            // A row that cannot be built ends the call before any row is filled in.
            return;
        }
        // Above the stretch that keeps the rows at the top.
        layout->insertWidget(static_cast<int>(m_items.size()), item);
        BindNotifications(item);
        m_items.push_back(item);
    }
    // The loop above leaves at least as many items as rows, so every row has an item to show it.
    for (size_t i = 0; i < m_rows.size(); ++i) m_items[i]->ShowRow(m_rows[i], m_context.language);
    // Reads the ticks back into m_rows so the update button matches the rows just shown.
    OnTickChanged();
}

void CSetWnd::OnTickChanged() {
    // Each item's tick is copied into its row; the update button is shown and enabled only while
    // at least one row is ticked.
    for (size_t i = 0; i < m_items.size() && i < m_rows.size(); ++i) {
        m_rows[i].ticked = m_items[i]->IsTicked();
    }
    const bool anyTicked =
        std::any_of(m_rows.begin(), m_rows.end(), [](const UpdateRow& row) { return row.ticked; });
    if (QWidget* update = FindControl("update_fw_and_ap")) {
        update->setEnabled(anyTicked);
        update->setVisible(anyTicked);
    }
}

void CSetWnd::OnUpdateStatus(uint32_t wParam, uint32_t lParam) {
    DebugLog::Printf("update status %u %u", wParam, lParam);
    // Kept only for LastUpdateStatus; the list and status line are left as they are.
    m_lastUpdateStatus = {wParam, lParam};
}

void CSetWnd::ShowUpdateStatus(UpdateStatus status) {
    m_status = status;
    const bool checking = status == UpdateStatus::Checking;
    if (QWidget* ring = FindControl("update_status_ring")) ring->setVisible(checking);
    if (QWidget* image = FindControl("update_status_image")) image->setVisible(!checking);
    if (auto* text = qobject_cast<QLabel*>(FindControl("Update_Status_text"))) {
        // Set here, also on a language change: the up-to-date line carries the date.
        text->setProperty("textid", QVariant());
        QString line = StatusText(m_context, status);
        if (status == UpdateStatus::UpToDate) line += m_lastCheckDate;
        text->setText(line);
    }
    update();
}

void CSetWnd::OnLanguageChanged(const WindowContext& context) {
    m_context = context;
    if (context.language) context.language->ApplyLanguage(this);
    ShowUpdateStatus(m_status);
}

void CSetWnd::StartUpdate() {
    // Ticked rows are marked as waiting and redrawn; the update button is disabled so the same
    // rows cannot be started twice, and page 0 is shown again.
    update::MarkTickedAsWaiting(m_rows);
    for (size_t i = 0; i < m_items.size() && i < m_rows.size(); ++i) {
        m_items[i]->ShowRow(m_rows[i], m_context.language);
    }
    if (QWidget* update = FindControl("update_fw_and_ap")) update->setEnabled(false);
    ShowUpdatePage(0);
}

void CSetWnd::ShowUpdatePage(int page) {
    if (auto* pages = qobject_cast<QStackedWidget*>(FindControl("get_update_tab_layout"))) {
        pages->setCurrentIndex(page);
    }
}

bool CSetWnd::RequestClose() {
    // While CanClose refuses, the window stays open and the check keeps running.
    if (!update::CanClose(m_rows)) return false;
    if (m_check) m_check->Stop();
    Close(kCloseCodeCancel);
    return true;
}

void CSetWnd::closeEvent(QCloseEvent* event) {
    // Every way out stops the check; its thread reports to this window.
    if (m_check) m_check->Stop();
    WindowBase::closeEvent(event);
}

void CSetWnd::SetAutostart(bool on) {
    std::string error;
    // Turning on registers this executable's path; either call reports failure through error.
    const bool done =
        on ? Autostart::TurnOn(QCoreApplication::applicationFilePath().toStdString(), error)
           : Autostart::TurnOff(error);
    if (done) return;
    DebugLog::Write("autostart: " + error);
    // On failure the box is set back to the real autostart state, blocked so the reset emits no
    // toggle signal.
    if (auto* autostart = qobject_cast<QAbstractButton*>(FindControl("autostart_check"))) {
        const QSignalBlocker blocker(autostart);
        autostart->setChecked(Autostart::IsOn());
    }
}

void CSetWnd::Notify(const ui::Notification& notification) {
    if (!notification.sender) return;
    const QString name = notification.sender->objectName();
    if (notification.type == ui::NotifyType::Click) {
        // "Later" is handled exactly like the close button, including the refusal while a row
        // waits.
        if (name == "closebtn" || name == "laterbtn") {
            RequestClose();
        } else if (name == "minbtn") {
            showMinimized();
        } else if (name == "maxbtn") {
            showMaximized();
        } else if (name == "restorebtn") {
            showNormal();
        } else if (name == "set_in_update_wnd_btn") {
            // Hides the hint and brings the window back to its fixed size.
            if (QWidget* hint = FindControl("update_tishi_layout")) hint->hide();
            resize(kWidth, kHeight);
        } else if (name == "update_fw_and_ap") {
            // Switches to page 1 of the update tab; "update_OK_btn" there starts the update, which
            // returns to page 0.
            ShowUpdatePage(1);
        } else if (name == "update_OK_btn") {
            StartUpdate();
        }
    } else if (notification.type == ui::NotifyType::SelectChanged) {
        if (name == "check_name_select") {
            OnTickChanged();
        } else if (name == "autostart_check") {
            // A nonzero wParam means the box is now checked.
            SetAutostart(notification.wParam != 0);
        }
    } else if (notification.type == ui::NotifyType::ItemSelect && name == "Language_combox_info") {
        // Only reports the chosen index; the texts change when OnLanguageChanged is called.
        emit LanguageChosen(static_cast<int>(notification.wParam));
    }
}

}  // namespace vestra::app
