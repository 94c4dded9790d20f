// SPDX-License-Identifier: GPL-2.0-or-later
// The settings window: the language choice, autostart, and the update list with its check.
#pragma once

#include <QPointer>
#include <QStringList>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/windows/WindowContext.h"
#include "ui/WindowBase.h"
#include "update/UpdateCheck.h"
#include "update/UpdateModel.h"

namespace vestra::app {

class CUpdateInfoListItemUI;

class CSetWnd : public ui::WindowBase, private update::UpdateCheckObserver {
    Q_OBJECT
public:
    static constexpr int kWidth = 630;
    static constexpr int kHeight = 500;

    explicit CSetWnd(QWidget* owner = nullptr);
    // Stops the check first: its thread reports to this window.
    ~CSetWnd() override;

    // Builds "setwnd.xml", lists the languages (languageTexts in their index order) with
    // languageIndex selected, and shows whether autostart is on. False with Error() when the
    // layout cannot be built.
    bool Prepare(const WindowContext& context, const QStringList& languageTexts, int languageIndex);

    // Reads the last check date (writing today's when there is none) and starts checking items,
    // the rows whose installed version is known, against server.
    void StartCheck(std::vector<update::UpdateModelRow> items, const update::UpdateServer& server,
                    const std::filesystem::path& dataFolder);

    // The main window switched the language: the texts again, and the up-to-date line with them.
    void OnLanguageChanged(const WindowContext& context);

    // An update status another program sent; it changes nothing on the list.
    void OnUpdateStatus(uint32_t wParam, uint32_t lParam);
    std::optional<std::pair<uint32_t, uint32_t>> LastUpdateStatus() const {
        return m_lastUpdateStatus;
    }

    // Stops the check and closes unless a row waits for its download (then false).
    bool RequestClose();

    const std::vector<update::UpdateRow>& Rows() const { return m_rows; }
    update::UpdateStatus Status() const { return m_status; }
    bool IsChecking() const { return m_check && m_check->IsRunning() && !m_checkDone; }

    // The open settings window, or null.
    static CSetWnd* OpenWindow() { return s_open; }

signals:
    void LanguageChosen(int index);
    // The check has reported its final status.
    void CheckDone();

protected:
    void Notify(const ui::Notification& notification) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // On the check's thread: handed to this window's thread.
    void OnRows(const std::vector<update::UpdateRow>& rows) override;
    void OnStatus(update::UpdateStatus status) override;

    void ShowRows(const std::vector<update::UpdateRow>& rows);
    void ShowUpdateStatus(update::UpdateStatus status);
    void OnTickChanged();
    void StartUpdate();
    void ShowUpdatePage(int page);
    void SetAutostart(bool on);

    WindowContext m_context;
    std::unique_ptr<update::UpdateCheck> m_check;
    bool m_checkDone = false;
    std::vector<update::UpdateRow> m_rows;
    std::vector<CUpdateInfoListItemUI*> m_items;
    update::UpdateStatus m_status = update::UpdateStatus::Checking;
    QString m_lastCheckDate;
    std::optional<std::pair<uint32_t, uint32_t>> m_lastUpdateStatus;
    bool m_closing = false;

    static inline QPointer<CSetWnd> s_open;
};

}  // namespace vestra::app
