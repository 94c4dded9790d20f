// SPDX-License-Identifier: GPL-2.0-or-later
// The main window: device tabs and pages over the device manager, the caption and tray, the
// routing of every control's notification to the device or window that owns it.
#pragma once

#include <QPointer>
#include <memory>

#include "app/windows/SkinNoticeHub.h"
#include "app/windows/WindowContext.h"
#include "device/model/DeviceManager.h"
#include "ui/WindowBase.h"

namespace vestra::audio {
class AudioConfigLibrary;
}
namespace vestra::hid {
class HidBackend;
}
namespace vestra::ui {
class ResourceIndex;
class TrayIcon;
}  // namespace vestra::ui

namespace vestra::app {

class DeviceStrip;
class LanguageSwitch;
class WindowLighting;
class MessageQueue;

class CMainWnd : public ui::WindowBase,
                 private model::DeviceManagerObserver,
                 private SkinNoticeReceiver {
    Q_OBJECT
public:
    static constexpr int kDpiNormal = 96;
    static constexpr int kDpiLarge = 144;
    static constexpr int kWidth = 1000;
    static constexpr int kHeight = 640;

    // Devices use backend; the headset's audio half uses audio (may be null: none).
    CMainWnd(const ui::ResourceIndex& resources, hid::HidBackend& backend,
             audio::AudioConfigLibrary* audio);
    // Stops the device threads before any page goes.
    ~CMainWnd() override;

    // Builds the window from "XML_MAIN" and starts it as the window's initialisation does:
    // language, the mouse and keyboard pages, the device threads. The window stays hidden until
    // the first discovery pass is done. False with Error() when the layout cannot be built.
    bool Start();
    // The first discovery pass does not show the window (it starts in the tray).
    void SetStartInTray(bool inTray) { m_startInTray = inTray; }

    model::DeviceManager& Manager() { return *m_manager; }
    DeviceStrip& Strip() { return *m_strip; }
    WindowLighting& Lighting() { return *m_lighting; }
    LanguageSwitch& Languages() { return *m_languages; }
    bool IsFirstPassDone() const { return m_firstPassDone; }
    bool IsLightOwner() const { return m_lightOwner; }
    // Sets the lighting owner flag, shows it and tells every device.
    void SetLightOwner(bool owner);
    int Dpi() const { return m_dpi; }

    // The UI scale for a monitor: large only when it is wider than 1500 and taller than 960.
    static int ChooseDpi(const QSize& monitor);
    void DpiFit();

    // Shows the window (with the "no device" notice when no tab is visible) and raises it.
    void RestoreAndRaise();
    // The tray icon's left click: hide a shown window, show a hidden one.
    void ToggleFromTray();
    void SwitchLanguage(int index);

    void OnMenuCommand(const ui::MenuCommand& command) override;
    void OnTrayEvent(QSystemTrayIcon::ActivationReason reason) override;

signals:
    void FirstPassDone();
    void LightOwnerChanged(bool owner);
    // A device's light state changed (its mode, for one).
    void DeviceLightChanged();
    // What other programs are shown of the devices may have changed: a device came, went or
    // moved to its other link, its tab was shown or hidden, it reported its power, or the user
    // changed something in the window.
    void DevicesChanged();

protected:
    void Notify(const ui::Notification& notification) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // DeviceManagerObserver, on this thread.
    void OnFirstPassDone() override;
    void OnDeviceAdded(model::CHalvorinUSBDevice& device) override;
    void OnDeviceAttached(model::CHalvorinUSBDevice& device, protocol::Link link) override;
    void OnDeviceRemoved(model::CHalvorinUSBDevice& device) override;
    void OnLinkChanged(model::CHalvorinUSBDevice& device, protocol::Link link) override;
    void OnShowTab(model::CHalvorinUSBDevice& device) override;
    void OnHideTab(model::CHalvorinUSBDevice& device) override;

    std::unique_ptr<model::CHalvorinUSBDevice> MakeDevice(hid::DeviceKind kind,
                                                          hid::HidBackend& backend);
    void BuildDeviceUi(model::CHalvorinUSBDevice& device);

    void OnClick(const ui::Notification& notification, const QString& name);
    void OnSelectChanged(const ui::Notification& notification, const QString& name);
    void OnTimer(int id);
    // Activation and the pointer coming or going: told to every mouse, pad and keyboard.
    void TellWindowActive(bool active);
    // Whether the pages can be seen: the window is shown and not minimised.
    void TellPictureShown();
    void ToggleLightOwner();
    void ShowLightOwnerText();
    void HideToTray();
    void CloseChildWindows();
    void OnSkinChanged(const SkinChangedParam& param) override;
    WindowContext Context() const;
    // Queues the text of id (english when the language has none) with detail in its "%1".
    void QueueMessage(const QString& id, const char* english, const QString& detail);
    void OpenSkinFrame();
    void OpenDesktopSettings(const QString& page);

    const ui::ResourceIndex& m_resources;
    audio::AudioConfigLibrary* m_audio;
    std::unique_ptr<model::DeviceManager> m_manager;
    DeviceStrip* m_strip = nullptr;
    std::unique_ptr<WindowLighting> m_lighting;
    std::unique_ptr<LanguageSwitch> m_languages;
    ui::TrayIcon* m_tray = nullptr;
    MessageQueue* m_messages = nullptr;
    QPointer<QWidget> m_skinFrame;
    bool m_firstPassDone = false;
    bool m_lightOwner = true;
    bool m_started = false;
    bool m_shownOnce = false;
    bool m_startInTray = false;
    int m_dpi = kDpiNormal;
    QString m_baseStyleSheet;  // the skin's style sheet at the normal scale
};

}  // namespace vestra::app
