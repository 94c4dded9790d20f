// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/SettingsWindow.h"

#include <QPointer>

#include "app/CMainWnd.h"
#include "app/i18n/LanguageSwitch.h"
#include "app/windows/CSetWnd.h"
#include "platform/DebugLog.h"
#include "platform/Paths.h"

namespace vestra::app {
namespace {

// How far the window sits inside the main window's right edge and below its top, at 96 DPI.
constexpr int kBesideRightInset = 30;
constexpr int kBesideTopOffset = 60;

// The firmware version of the connected device of a kind: its cable interface's release number.
int FirmwareVersion(model::DeviceManager& manager, hid::DeviceKind kind) {
    // Devices of other kinds, and those whose channel is closed, are skipped. A device with an
    // open channel but a closed wired handle is also passed over and the search goes on; 0 means
    // none was found.
    for (model::CHalvorinUSBDevice* device : manager.Devices()) {
        if (device->Kind() != kind || !device->Channel().IsOpen()) continue;
        hid::HidInterface& handle = device->Channel().WiredHandle();
        if (handle.IsOpen()) return handle.VersionNumber();
    }
    return 0;
}

}  // namespace

void OpenSettingsWindow(CMainWnd& main, const WindowContext& context, SettingsPlacement placement) {
    // When CSetWnd::OpenWindow() reports a window, nothing new is built.
    if (CSetWnd::OpenWindow()) return;
    // QPointer lets the language slot tell whether the window still exists when it runs.
    QPointer<CSetWnd> window = new CSetWnd(&main);
    const LanguageList& list = main.Languages().List();
    QStringList languages;
    for (size_t i = 0; i < list.Count(); ++i) languages << list.At(static_cast<int>(i)).text;
    if (!window->Prepare(context, languages, main.Languages().CurrentIndex())) {
        DebugLog::Write("settings window not built: " + window->Error().toStdString());
        // The window was never shown, so it is deleted here and the function returns.
        delete window.data();
        return;
    }
    // The context is captured by copy, so the slot does not depend on the caller's object.
    QObject::connect(window, &CSetWnd::LanguageChosen, &main, [&main, window, context](int index) {
        main.SwitchLanguage(index);
        if (window) window->OnLanguageChanged(context);
    });

    // Versions are looked up through this lambda when the list is built, from the manager's
    // devices at that moment.
    const auto firmwareVersion = [&main](hid::DeviceKind kind) {
        return FirmwareVersion(main.Manager(), kind);
    };
    window->StartCheck(update::UpdateCheck::ListToCheck(firmwareVersion),
                       update::UpdateServer::Configured(), Paths::DataFolder());

    if (placement == SettingsPlacement::BesideButton) {
        const int scale = main.Dpi();
        const QRect frame = main.frameGeometry();
        // Both offsets grow with Dpi()/kDpiNormal: at twice kDpiNormal the right edge sits 60 px
        // inside the main window and the top 120 px below it.
        window->move(
            frame.right() - kBesideRightInset * scale / CMainWnd::kDpiNormal - window->width(),
            frame.top() + kBesideTopOffset * scale / CMainWnd::kDpiNormal);
    } else {
        window->CenterWindow();
    }
    // ShowModal blocks until the window closes; only then is it deleted.
    window->ShowModal();
    delete window.data();
}

}  // namespace vestra::app
