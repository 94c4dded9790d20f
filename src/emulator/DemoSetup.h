// SPDX-License-Identifier: GPL-2.0-or-later
// The --demo option: emulated products in place of real ones, their state kept between runs.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "emulator/EmulatedHidBackend.h"
#include "platform/FolderLock.h"

namespace vestra::emulator {

class DemoSetup {
public:
    // How long the demo folder's FolderLock is held. A command holds it from Start to Finish,
    // so that commands run one after another and none loses another's changes; the window,
    // which runs for hours, takes it only while it loads and saves the state.
    enum class LockSpan { StartToFinish, LoadAndSave };

    explicit DemoSetup(LockSpan span = LockSpan::StartToFinish);
    ~DemoSetup();  // restores the default backend if Finish was not reached
    DemoSetup(const DemoSetup&) = delete;
    DemoSetup& operator=(const DemoSetup&) = delete;

    // <data folder>/demo/emulator.json
    static std::filesystem::path StateFile();

    // Loads the state file (factory state when it is missing; when it is unreadable or
    // invalid it is kept beside as "emulator.json.bad" and warning says so), plugs in the
    // listed products (every one when the list is empty) and installs the emulator as the
    // default HID backend. False with an error for an unknown product name.
    bool Start(const std::vector<std::string>& products, std::string& warning, std::string& error);
    // Restores the default backend and saves the state (unless an invalid file could not be
    // moved aside); false with an error when saving fails. With LoadAndSave, what another
    // program saved in the meantime stays: only the bytes this one changed are written over it.
    bool Finish(std::string& error);

    EmulatedHidBackend& Backend() { return *m_backend; }

private:
    // Takes into this program's memory what others saved to the state file since Start.
    void MergeSavedMeanwhile();

    std::shared_ptr<EmulatedHidBackend> m_backend;
    LockSpan m_span;
    std::unique_ptr<FolderLock> m_lock;
    std::vector<DeviceMemory> m_loaded;  // each peripheral's memory as Start found it
    bool m_installed = false;
    bool m_keepFile = false;  // an invalid state file that could not be moved aside
};

}  // namespace vestra::emulator
