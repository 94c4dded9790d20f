// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/windows/SkinBackground.h"

#include <QColor>
#include <QDir>
#include <QVariant>
#include <QWidget>

namespace vestra::app {
namespace {

// The style sheet root had before the first background was applied.
constexpr char kBaseStyleProperty[] = "_vestra_base_style";

// Backslashes are doubled before quotes are escaped, so the backslash added for a quote is not
// doubled again: C:\a"b.png becomes url("C:\\a\"b.png").
QString CssUrl(const QString& path) {
    QString escaped = path;
    escaped.replace('\\', "\\\\").replace('"', "\\\"");
    return "url(\"" + escaped + "\")";
}

QString BackgroundRule(const SkinChangedParam& param, const QString& skinFolder) {
    // Each rule sets both background-color and border-image, so a colour clears an earlier image
    // and an image clears an earlier colour; 0x80FF0000 gives rgba(255, 0, 0, 128).
    if (param.isColor) {
        const QColor color = QColor::fromRgba(param.color);
        return QString("background-color: rgba(%1, %2, %3, %4); border-image: none;")
            .arg(color.red())
            .arg(color.green())
            .arg(color.blue())
            .arg(color.alpha());
    }
    if (param.image.isEmpty()) return "background-color: transparent; border-image: none;";
    const QString path =
        QDir::isAbsolutePath(param.image) ? param.image : QDir(skinFolder).filePath(param.image);
    // Stretched over the whole control, as a window background is drawn.
    return "background-color: transparent; border-image: " + CssUrl(path) +
           " 0 0 0 0 stretch stretch;";
}

}  // namespace

void ApplySkin(QWidget* root, const SkinChangedParam& param, const QString& skinFolder) {
    if (!root) return;
    // The rule is scoped by #objectName so that it matches the root itself; an unnamed root is
    // given a name so the selector has something to match.
    if (root->objectName().isEmpty()) root->setObjectName("root");
    QVariant base = root->property(kBaseStyleProperty);
    // The root's own sheet is saved only once, so later calls replace the previous background rule
    // instead of piling rules on top of each other.
    if (!base.isValid()) {
        base = root->styleSheet();
        root->setProperty(kBaseStyleProperty, base);
    }
    root->setAttribute(Qt::WA_StyledBackground);
    root->setStyleSheet(base.toString() + "\n#" + root->objectName() + " { " +
                        BackgroundRule(param, skinFolder) + " }");
}

std::optional<SkinChangedParam> RestoreSkin(const MainIni& ini) {
    const std::optional<SkinImageChoice> choice = ini.Read();
    if (!choice) return std::nullopt;
    // The stored flags are not used: a preset and a reset both come back as an image choice.
    return SkinChangedParam{false, 0, choice->image};
}

}  // namespace vestra::app
