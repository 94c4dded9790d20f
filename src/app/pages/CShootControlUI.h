// SPDX-License-Identifier: GPL-2.0-or-later
// The mouse's bullet pattern editor: one bullet of one gun at a time, straight into the pattern
// files of the mouse's data folder; restore, import and export of a gun's file, and sending the
// four patterns to the mouse.
#pragma once

#include <QString>
#include <filesystem>

#include "app/pages/PagePanel.h"
#include "profile/BulletPattern.h"

namespace vestra::model {
class CHalvorinMouseDevice;
}

namespace vestra::app {

class CShootControlUI final : public PagePanel {
public:
    static constexpr char kLayoutId[] = "XML/CustomControlXML/ShootControl.xml";

    // Builds the editor into host (the page's "ShootControlItem") and shows gun 0, bullet 0;
    // broken pattern files get their factory copy first. A layout that cannot be built leaves
    // host as it was and the panel without controls.
    CShootControlUI(model::CHalvorinMouseDevice& mouse, QWidget* host, const PanelContext& context);

    bool Notify(const ui::Notification& notification) override;
    // The files may have changed outside the window: the editor reads its bullet again.
    void Refresh() override;

    int SelectedGun() const { return m_gun; }
    int SelectedBullet() const { return m_bullet; }

    void SelectGun(int gun);
    void SelectBullet(int bullet);
    // The editor shows bullet b of the gun's file.
    void LoadBullet(int gun, int bullet);
    // The edits and direction options become bullet b of the gun's file.
    void SaveBullet(int gun, int bullet);
    void RestorePattern(int gun);
    void ImportPattern(const QString& path);
    void ExportPattern(const QString& path);
    // The message for an import or export that did not go through.
    void TellFileFailure(profile::PatternFileOutcome outcome) const;
    // Sends the four patterns and says how it went.
    void WritePatterns();

private:
    std::filesystem::path GunFile(int gun) const;
    void ShowDirections();
    void ShowPatternPicture();
    QString Text(const char* id, const char* english) const;
    void Tell(const QString& text) const;

    model::CHalvorinMouseDevice& m_mouse;
    PanelContext m_context;
    QWidget* m_content = nullptr;
    std::filesystem::path m_dataFolder;
    std::filesystem::path m_defaultFolder;
    int m_gun = 0;
    int m_bullet = -1;
};

}  // namespace vestra::app
