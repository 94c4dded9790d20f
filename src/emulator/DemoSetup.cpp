// SPDX-License-Identifier: GPL-2.0-or-later
#include "emulator/DemoSetup.h"

#include <algorithm>
#include <optional>
#include <system_error>

#include "emulator/StateFile.h"
#include "hid/HidBackend.h"
#include "platform/Paths.h"

namespace vestra::emulator {
namespace fs = std::filesystem;

// The backend is held in a shared_ptr because every EmulatedEndpoint it creates also holds it.
DemoSetup::DemoSetup(LockSpan span) : m_backend(EmulatedHidBackend::Create()), m_span(span) {}

// The default is cleared only while this setup's backend is installed, so an unstarted or finished
// setup leaves whatever backend is current alone.
DemoSetup::~DemoSetup() {
    if (m_installed) hid::HidBackend::SetDefault(nullptr);
}

fs::path DemoSetup::StateFile() {
    return Paths::DataFolder() / "demo" / "emulator.json";
}

bool DemoSetup::Start(const std::vector<std::string>& products, std::string& warning,
                      std::string& error) {
    std::vector<Product> plugged;
    for (const std::string& name : products) {
        std::optional<Product> product = ProductFromName(name);
        if (!product) {
            error = "unknown demo product \"" + name +
                    "\" (keyboard, keyboard-receiver, mouse, mouse-receiver, pad, headset)";
            return false;
        }
        plugged.push_back(*product);
    }
    // An empty list plugs every product in kAllProducts.
    if (plugged.empty()) plugged.assign(std::begin(kAllProducts), std::end(kAllProducts));

    const fs::path file = StateFile();
    // The lock is taken before the file is read, so no other lock holder can write it between this
    // load and the snapshot below.
    m_lock = std::make_unique<FolderLock>(file.parent_path());
    std::string reason;
    // Only an invalid file is moved aside; a missing one just leaves the factory state in place.
    if (LoadStateFile(*m_backend, file, reason) == StateLoad::Invalid) {
        // The reason may span several lines; it is flattened and trimmed so the warning stays on
        // one line.
        std::replace(reason.begin(), reason.end(), '\n', ' ');
        while (!reason.empty() && reason.back() == ' ') reason.pop_back();
        // The next save replaces the file; keep what was there for whoever wants to look,
        // beside any copy an earlier break left (the demo lock keeps the name free).
        std::error_code ec;
        fs::path kept = file;
        kept += ".bad";
        // Probes "emulator.json.bad", then ".bad.1", ".bad.2" and so on, until a name has nothing
        // behind it. symlink_status counts a dangling link as taken.
        for (int number = 1; fs::symlink_status(kept, ec).type() != fs::file_type::not_found;
             ++number) {
            kept = file;
            kept += ".bad." + std::to_string(number);
        }
        fs::rename(file, kept, ec);
        warning =
            "demo state " + file.string() + " " + reason + "; starting from the factory state";
        // When the rename failed, m_keepFile makes Finish skip saving, so the unreadable file
        // survives.
        if (ec) {
            m_keepFile = true;
            warning += " (the file could not be moved aside and will not be overwritten)";
        } else {
            warning += " (the old file is kept as " + kept.string() + ")";
        }
    }

    // This snapshot is the base for MergeChanges. It is taken after the load and before any
    // product is plugged, and its order follows kAllPeripherals, which MergeSavedMeanwhile relies
    // on.
    for (Peripheral peripheral : kAllPeripherals) m_loaded.push_back(m_backend->Memory(peripheral));
    if (m_span == LockSpan::LoadAndSave) m_lock.reset();
    for (Product product : plugged) m_backend->Plug(product);
    hid::HidBackend::SetDefault(m_backend.get());
    m_installed = true;
    return true;
}

bool DemoSetup::Finish(std::string& error) {
    if (m_installed) hid::HidBackend::SetDefault(nullptr);
    m_installed = false;
    // No lock here means LoadAndSave released it in Start. It is retaken, and what others saved
    // meanwhile is merged in before this program saves.
    if (!m_lock) {
        m_lock = std::make_unique<FolderLock>(StateFile().parent_path());
        MergeSavedMeanwhile();
    }
    // A kept invalid file counts as success without writing anything.
    const bool saved = m_keepFile || SaveStateFile(*m_backend, StateFile(), error);
    m_lock.reset();
    return saved;
}

void DemoSetup::MergeSavedMeanwhile() {
    const std::shared_ptr<EmulatedHidBackend> saved = EmulatedHidBackend::Create();
    std::string reason;
    // Without a snapshot from Start, or with a missing or invalid file, there is nothing to merge,
    // and this program's memory is saved as it stands.
    if (m_loaded.empty() || LoadStateFile(*saved, StateFile(), reason) != StateLoad::Loaded) return;
    for (size_t i = 0; i < std::size(kAllPeripherals); ++i) {
        const Peripheral peripheral = kAllPeripherals[i];
        m_backend->SetMemory(peripheral,
                             DeviceMemory::MergeChanges(m_loaded[i], m_backend->Memory(peripheral),
                                                        saved->Memory(peripheral)));
    }
}

}  // namespace vestra::emulator
