// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/windows/MainIni.h"

#include <QSettings>
#include <system_error>

#include "platform/Paths.h"

namespace vestra::app {
namespace {

constexpr char kFlagsKey[] = "SKINIMAGE/FLAGS";
constexpr char kImageKey[] = "SKINIMAGE/IMAGE";

}  // namespace

MainIni::MainIni(std::filesystem::path folder) : m_folder(std::move(folder)) {}

MainIni::MainIni() : MainIni(Paths::DataFolder()) {}

QString MainIni::FilePath() const {
    return QString::fromStdString((m_folder / "main.ini").string());
}

// Errors from making the folder go into ec instead of throwing, so a folder that cannot be made
// shows up as a failed status after sync.
bool MainIni::Write(int flags, const QString& image) const {
    std::error_code ec;
    std::filesystem::create_directories(m_folder, ec);
    QSettings settings(FilePath(), QSettings::IniFormat);
    // FLAGS is stored as decimal text, and Read turns it back into a number with toInt.
    settings.setValue(kFlagsKey, QString::number(flags));
    settings.setValue(kImageKey, image);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

std::optional<SkinImageChoice> MainIni::Read() const {
    const QSettings settings(FilePath(), QSettings::IniFormat);
    const QString image = settings.value(kImageKey).toString();
    // A missing file and a missing key both read as an empty string, so each gives nothing, and a
    // stored FLAGS without an IMAGE is not enough.
    if (image.isEmpty()) return std::nullopt;
    return SkinImageChoice{settings.value(kFlagsKey).toInt(), image};
}

}  // namespace vestra::app
