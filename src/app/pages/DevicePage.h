// SPDX-License-Identifier: GPL-2.0-or-later
// One device's page in the main window: the layout of its kind with the device picture built
// in, and the view through which the device object shows its state, from any thread.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "app/pages/CMpDevicePowerUI.h"
#include "app/pages/PagePanel.h"
#include "device/model/DeviceView.h"

class QAbstractButton;

namespace vestra::model {
class CHalvorinUSBDevice;
}

namespace vestra::ui {
class CDeviceKeyButtonUI;
class Language;
class ResourceIndex;
}  // namespace vestra::ui

namespace vestra::app {

class DevicePicture;

// The device must outlive its page, and its worker threads must not be inside a view call
// while the page is destroyed (the device manager stops them first, or never destroys pages
// before the devices).
class DevicePage : public QWidget, public model::DeviceView {
    Q_OBJECT
public:
    explicit DevicePage(model::CHalvorinUSBDevice& device, QWidget* parent = nullptr);
    // Detaches itself from the device first, unless Detach did.
    ~DevicePage() override;
    // The device reports to this page no more; the page then leaves the device alone, so the
    // device may go before the page (its threads stopped while the page still took their calls).
    void Detach();

    // Loads the kind's page layout (LayoutsOf(kind).page), builds the device picture into
    // its select panel, binds the key and light buttons and attaches itself to the device.
    // False, with Error() set, when the layout cannot be built.
    bool Create(const ui::ResourceIndex& resources, const QString& layoutId);
    QString Error() const { return m_error; }
    // Where the texts the page sets at run time come from; English when none. Not owned.
    void SetLanguage(const ui::Language* language) { m_language = language; }

    // Builds the panels of the device's kind into the page's layout (after Create; the caller
    // binds their notifications and applies the language as for the rest of the page).
    void BuildPanels(const PanelContext& context);
    // Offers a notification of the window to the page's panels in turn until one takes it.
    bool RouteToPanels(const ui::Notification& notification);
    // Offers a command of a menu a panel opened to the page's panels in turn.
    bool RouteMenuCommand(const QString& name);
    // The page's panel of this type, or null.
    template <typename Panel>
    Panel* FindPanel() const {
        for (const std::unique_ptr<PagePanel>& panel : m_panels) {
            if (auto* found = dynamic_cast<Panel*>(panel.get())) return found;
        }
        return nullptr;
    }

    model::CHalvorinUSBDevice& Device() { return m_device; }
    // Where ShowPowerStatus goes; null for none. Not owned.
    void SetPowerDisplay(CMpDevicePowerUI* display) { m_powerDisplay = display; }

    ui::CDeviceKeyButtonUI* KeyButton(int n) const;
    ui::CDeviceKeyButtonUI* LightButton(int n) const;
    int KeyButtonCount() const { return static_cast<int>(m_keyButtons.size()); }
    int LightButtonCount() const { return static_cast<int>(m_lightButtons.size()); }
    // The device picture; the tab entry repaints it.
    QWidget* IconControl() const;

    // The name of the device's lighting mode beside the picture, shown again.
    void RefreshLightModeName();

    // DeviceView. Callable from any thread; the work runs on the page's thread.
    void RefreshPanels() override;
    void ScheduleSettingsRead(int delayMs) override;
    void ShowFunctionPage(model::FunctionPage page) override;
    // Frames that arrive faster than the page shows them are dropped; the newest one is shown.
    void ShowKeyColours(std::span<const protocol::KeyColour> colours) override;
    void ShowPowerStatus(const protocol::PowerStatus& status) override;
    void ShowSelectedKey(int key) override;
    void ShowSaveFailure(const std::string& failure) override;
    void OnLightStateChanged() override;

signals:
    // Byte 4 of a power status block, for the main window's power message.
    void PowerStatusShown(int windowParam);
    // The device asked the key assignment panel to show this key (-1: none).
    void SelectedKeyShown(int key);
    // The profile could not be saved ("<file>: <reason>"), for the main window's message.
    void SaveFailed(const QString& failure);
    // The device's light state changed (its mode, for one).
    void LightStateChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    template <typename Work>
    void OnPageThread(Work work);
    void BindButtons(QWidget* panel);
    void ApplyPendingColours();
    void ApplyColoursWhenDue();
    void ConnectFunctionTabs();
    void ShowPagesOfTab(const QAbstractButton& tab);
    void RefreshKeyboard();
    void RefreshMouse();
    QString Text(const QString& id, const char* english) const;

    model::CHalvorinUSBDevice& m_device;
    QString m_error;
    const ui::Language* m_language = nullptr;
    QWidget* m_content = nullptr;
    QWidget* m_selectPanel = nullptr;
    DevicePicture* m_picture = nullptr;
    QPointer<CMpDevicePowerUI> m_powerDisplay;
    std::vector<ui::CDeviceKeyButtonUI*> m_keyButtons;
    std::vector<ui::CDeviceKeyButtonUI*> m_lightButtons;
    std::vector<std::unique_ptr<PagePanel>> m_panels;

    std::mutex m_colourLock;
    std::vector<protocol::KeyColour> m_pendingColours;  // under m_colourLock
    std::vector<protocol::KeyColour> m_shownColours;    // the frame being shown
    std::atomic<bool> m_coloursPosted{false};
    std::atomic<bool> m_shown{false};  // shown on screen: frames are worth painting
    QElapsedTimer m_sinceColours;      // since the picture last took colours
    QTimer m_colourTimer;              // until the next frame is due
    static constexpr qint64 kColourFrameMs = 50;
    bool m_attached = false;
};

}  // namespace vestra::app
