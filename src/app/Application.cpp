// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/Application.h"

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>
#include <iostream>
#include <memory>
#include <optional>

#include "app/AppOptions.h"
#include "app/CMainWnd.h"
#include "app/CommandLink.h"
#include "app/CompanionLink.h"
#include "app/DeviceStrip.h"
#include "app/SingleInstance.h"
#include "app/UiScript.h"
#include "app/UiScriptRunner.h"
#include "app/i18n/AppFonts.h"
#include "app/pages/CDeviceOptionUI.h"
#include "app/pages/InputHook.h"
#include "audio/HeadsetAudioLibrary.h"
#include "audio/SimulatedAudioLibrary.h"
#include "device/model/CHalvorinUSBDevice.h"
#include "device/model/DemoAudioState.h"
#include "emulator/DemoSetup.h"
#include "hid/DeviceKind.h"
#include "hid/HidBackend.h"
#include "platform/DebugLog.h"
#include "platform/Paths.h"
#include "ui/ResourceIndex.h"

namespace vestra::app {
namespace {

// After the first discovery pass the tabs' connection timers (500 ms) read the devices; the
// screenshot and the window script wait until their pages are filled.
constexpr int kDevicesReadSettleMs = 2000;

void SelectTab(CMainWnd& window, const QString& tab) {
    const std::optional<hid::DeviceKind> kind = TabKind(tab);
    if (!kind) return;
    DeviceStrip& strip = window.Strip();
    const int index = strip.ShownIndexOf(*kind);
    if (index >= 0) {
        strip.ShowTab(index, true, true);
    } else {
        std::cerr << "vestra: no " << tab.toStdString() << " tab is shown\n";
    }
}

void TakeScreenshot(CMainWnd& window, const AppOptions& options) {
    QTimer::singleShot(kDevicesReadSettleMs, &window, [&window, options] {
        SelectTab(window, options.tab);
        QCoreApplication::processEvents();
        if (window.grab().save(options.screenshot, "PNG")) {
            std::cout << "screenshot written to " << options.screenshot.toStdString() << "\n";
            QCoreApplication::exit(0);
        } else {
            std::cerr << "vestra: cannot write " << options.screenshot.toStdString() << "\n";
            QCoreApplication::exit(1);
        }
    });
}

// SIGTERM and SIGINT end the program as "exit" does, so the devices' threads stop and the demo
// state is saved: the handler only writes a byte that the event loop reads.
int g_signalPipe[2] = {-1, -1};

void OnSignal(int) {
    const char byte = 1;
    [[maybe_unused]] ssize_t written = write(g_signalPipe[1], &byte, 1);
}

void QuitOnSignals(QObject* owner) {
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [] {
        char byte = 0;
        [[maybe_unused]] ssize_t got = read(g_signalPipe[0], &byte, 1);
        // exit, not quit: quit first asks every window to close, and this one only hides.
        QCoreApplication::exit(0);
    });
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

// The script's steps once the devices are read; the program ends with the script's status.
void RunScript(CMainWnd& window, const AppOptions& options, const UiScript& script) {
    auto* runner = new UiScriptRunner(window, script, &window);
    QObject::connect(runner, &UiScriptRunner::Finished, &window, [runner](int exitCode) {
        if (!runner->Error().isEmpty())
            std::cerr << "ui-script: " << runner->Error().toStdString() << "\n";
        // exit, not quit: it also ends the loop of a modal window the script left open.
        QCoreApplication::exit(exitCode);
    });
    QTimer::singleShot(kDevicesReadSettleMs, runner, [&window, options, runner] {
        if (!options.tab.isEmpty()) SelectTab(window, options.tab);
        runner->Start();
    });
}

// The script of --ui-script, parsed before the window starts; nullopt (with the reason printed)
// when it cannot be read or has a wrong line.
std::optional<UiScript> LoadScript(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::cerr << "ui-script: cannot read " << path.toStdString() << ": "
                  << file.errorString().toStdString() << "\n";
        return std::nullopt;
    }
    UiScript script = ParseUiScript(QString::fromUtf8(file.readAll()), UiScriptRunner::Verbs());
    if (!script.error.isEmpty()) {
        std::cerr << "ui-script: " << script.error.toStdString() << "\n";
        return std::nullopt;
    }
    return script;
}

}  // namespace

int RunApplication(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(Paths::kAppName);
    // The window hides to the tray; only "exit" ends the program.
    QApplication::setQuitOnLastWindowClosed(false);

    const AppOptions options = ParseAppOptions(QApplication::arguments());
    if (!options.error.isEmpty()) {
        std::cerr << "vestra: " << options.error.toStdString() << "\n" << AppUsage().toStdString();
        return 2;
    }
    if (options.help) {
        std::cout << AppUsage().toStdString();
        return 0;
    }

    std::optional<UiScript> script;
    if (!options.uiScript.isEmpty()) {
        script = LoadScript(options.uiScript);
        if (!script) return 2;
    }

    AppFonts fonts;  // released last, after the window
    SingleInstance instance;
    // A screenshot or script run has a window of its own: waking the running copy would write
    // no picture and run no script, and a later start must not wake a copy about to leave.
    const bool joinsSession = options.screenshot.isEmpty() && !script;
    if (joinsSession && instance.Claim() == SingleInstance::Role::Second) {
        DebugLog::Write("another copy runs: woken, leaving");
        return 0;
    }

    ui::ResourceIndex resources;
    const std::filesystem::path skin = Paths::ShippedFolder("skin");
    if (skin.empty() || !resources.Load(QString::fromStdString(skin.string()))) {
        std::cerr << "vestra: the skin folder cannot be loaded"
                  << (skin.empty() ? std::string() : ": " + resources.Error().toStdString())
                  << "\n";
        return 1;
    }
    QFile style(resources.SkinFolder() + "/style.qss");
    if (style.open(QIODevice::ReadOnly))
        application.setStyleSheet(QString::fromUtf8(style.readAll()));

    std::optional<emulator::DemoSetup> demo;
    std::unique_ptr<audio::AudioConfigLibrary> audio;
    audio::SimulatedAudioLibrary* demoAudio = nullptr;
    if (options.demo) {
        demo.emplace(emulator::DemoSetup::LockSpan::LoadAndSave);
        std::string warning;
        std::string error;
        std::vector<std::string> products;
        for (const QString& product : options.demoProducts)
            products.push_back(product.toStdString());
        if (!demo->Start(products, warning, error)) {
            std::cerr << "vestra: " << error << "\n";
            return 2;
        }
        if (!warning.empty()) std::cerr << "vestra: " << warning << "\n";
        auto simulated = std::make_unique<audio::SimulatedAudioLibrary>();
        model::DemoAudioState::Load(*simulated);
        demoAudio = simulated.get();
        audio = std::move(simulated);
    } else {
        audio = audio::HeadsetAudioLibrary::ForHeadset();
    }

    // The macro recorder and the key field take the keys of the whole X11 display where it can.
    InputHook::Instance().ReachX11Display(nullptr);
    int code = 0;
    {
        CMainWnd window(resources, hid::HidBackend::Default(), audio.get());
        window.SetStartInTray(options.tray && joinsSession);
        if (!window.Start()) {
            std::cerr << "vestra: " << window.Error().toStdString() << "\n";
            return 1;
        }
        // Companion programs on the session bus, and the audio lighting's own capture.
        CompanionLink companions(window);
        companions.Start();
        // vestractl's device commands, carried out on the window's devices; only while this
        // program holds the bus name, so that vestractl never reaches a copy that is leaving.
        CommandLink commands(window, demo ? &demo->Backend() : nullptr);
        if (companions.Bus().IsStarted()) commands.Start();
        QObject::connect(&instance, &SingleInstance::Woken, &window, [&window] {
            DebugLog::Write("软件标示 woken by another copy");
            window.RestoreAndRaise();
        });
        QuitOnSignals(&window);
        if (!options.screenshot.isEmpty()) {
            QObject::connect(&window, &CMainWnd::FirstPassDone, &window,
                             [&window, &options] { TakeScreenshot(window, options); });
        }
        if (script) {
            QObject::connect(&window, &CMainWnd::FirstPassDone, &window,
                             [&window, &options, &script] { RunScript(window, options, *script); });
        }
        code = QApplication::exec();
    }  // the window stops the device threads before anything below goes
    InputHook::Instance().ReachFocusedWindow();  // its display connection, before Qt's ends

    if (demo) {
        std::string error;
        if (!demo->Finish(error)) std::cerr << "vestra: demo state not saved: " << error << "\n";
        if (demoAudio && !model::DemoAudioState::Save(*demoAudio))
            std::cerr << "vestra: demo audio state not saved\n";
    }
    return code;
}

}  // namespace vestra::app
