// SPDX-License-Identifier: GPL-2.0-or-later
// A main window over the emulator with the shipped skin, in data folders of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>
#include <memory>

#include "app/CMainWnd.h"
#include "app/DeviceStrip.h"
#include "app/UiScriptRunner.h"
#include "app/pages/CDeviceOptionUI.h"
#include "device/model/CHalvorinKeyboardDevice.h"
#include "emulator/EmulatedHidBackend.h"
#include "support/QtTestApp.h"
#include "support/TempFolder.h"
#include "ui/ResourceIndex.h"

namespace vestra::test {

class MainWindowFixture : public ::testing::Test {
protected:
    static constexpr int kWaitMs = 10000;

    void SetUp() override {
        QtTestApp();
        const char* source = std::getenv("VESTRA_SOURCE_DIR");
        ASSERT_TRUE(m_resources.Load(QString(source ? source : ".") + "/skin"))
            << m_resources.Error().toStdString();
        m_backend = emulator::EmulatedHidBackend::Create();
    }

    void TearDown() override {
        m_runner.reset();
        m_window.reset();
    }

    // Starts the window with products plugged in and waits for the first discovery pass.
    void StartWith(std::initializer_list<emulator::Product> products) {
        for (emulator::Product product : products) m_backend->Plug(product);
        m_window = std::make_unique<app::CMainWnd>(m_resources, *m_backend, m_audio);
        ASSERT_TRUE(m_window->Start()) << m_window->Error().toStdString();
        ASSERT_TRUE(QTest::qWaitFor([this] { return m_window->IsFirstPassDone(); }, kWaitMs));
    }

    app::DeviceStrip& Strip() { return m_window->Strip(); }

    // The strip index of the device of a kind; -1 before its page exists.
    int TabOf(hid::DeviceKind kind) {
        for (int i = 0; i < Strip().Count(); ++i) {
            if (Strip().At(i).device->Kind() == kind) return i;
        }
        return -1;
    }

    bool WaitTabShown(hid::DeviceKind kind, bool shown) {
        return QTest::qWaitFor(
            [&] {
                const int index = TabOf(kind);
                return index >= 0 && Strip().At(index).tab->IsShown() == shown;
            },
            kWaitMs);
    }

    // Starts the emulated keyboard alone and waits until its tab is shown and the keyboard has
    // been read; null when either does not happen.
    model::CHalvorinKeyboardDevice* StartReadKeyboard() {
        StartWith({emulator::Product::Keyboard});
        if (!WaitTabShown(hid::DeviceKind::Keyboard, true)) return nullptr;
        model::CHalvorinKeyboardDevice* keyboard =
            Strip().At(TabOf(hid::DeviceKind::Keyboard)).device->AsKeyboard();
        if (!keyboard) return nullptr;
        const bool read =
            QTest::qWaitFor([keyboard] { return keyboard->Info().keyCount != 0; }, kWaitMs);
        return read ? keyboard : nullptr;
    }

    QWidget* Control(const char* name) { return m_window->FindControl(name); }
    void Click(const char* name) {
        auto* button = qobject_cast<QAbstractButton*>(Control(name));
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }

    // Runs a window script against the window to its end; the runner keeps its result.
    app::UiScriptRunner& Run(const QString& text) {
        app::UiScript script = app::ParseUiScript(text, app::UiScriptRunner::Verbs());
        EXPECT_TRUE(script.error.isEmpty()) << script.error.toStdString();
        m_runner = std::make_unique<app::UiScriptRunner>(*m_window, std::move(script));
        m_runner->Start();
        EXPECT_TRUE(QTest::qWaitFor([this] { return m_runner->IsFinished(); }, kWaitMs));
        return *m_runner;
    }
    // The error of a script run; empty when every step passed.
    std::string Failure(const QString& text) { return Run(text).Error().toStdString(); }

    ScopedDataHome m_home;
    ui::ResourceIndex m_resources;
    std::shared_ptr<emulator::EmulatedHidBackend> m_backend;
    // The headset's audio library; none unless a test sets one before starting the window.
    audio::AudioConfigLibrary* m_audio = nullptr;
    std::unique_ptr<app::CMainWnd> m_window;
    std::unique_ptr<app::UiScriptRunner> m_runner;
};

}  // namespace vestra::test
