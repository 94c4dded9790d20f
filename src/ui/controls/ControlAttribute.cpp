// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/controls/ControlAttribute.h"

#include <QDynamicPropertyChangeEvent>
#include <QMetaObject>
#include <QObject>
#include <QVariant>

namespace vestra::ui {

std::optional<std::pair<QString, QString>> AttributeFromEvent(const QObject& control,
                                                              const QEvent& event) {
    if (event.type() != QEvent::DynamicPropertyChange) return std::nullopt;
    const QByteArray name = static_cast<const QDynamicPropertyChangeEvent&>(event).propertyName();
    // The event carries only the name, so the value is read back from the control. A removed
    // property gives an invalid QVariant, which becomes an empty string.
    return std::pair{QString::fromUtf8(name), control.property(name.constData()).toString()};
}

bool SetControlAttribute(QObject* control, const QString& name, const QString& value) {
    // The exact signature is checked first, so a plain widget gives false without a failed invoke.
    // DirectConnection runs SetAttribute in the caller's thread before this returns.
    if (!control || control->metaObject()->indexOfMethod("SetAttribute(QString,QString)") < 0) {
        return false;
    }
    return QMetaObject::invokeMethod(control, "SetAttribute", Qt::DirectConnection,
                                     Q_ARG(QString, name), Q_ARG(QString, value));
}

std::optional<QColor> ParseColorAttribute(const QString& value) {
    QString digits = value.trimmed();
    if (digits.startsWith('#')) {
        digits.remove(0, 1);
    } else if (digits.startsWith("0x", Qt::CaseInsensitive)) {
        digits.remove(0, 2);
    } else {
        return std::nullopt;
    }
    // For example, "#80FF0000" gives 0x80FF0000, a half-transparent red, and " #FF0000 " is
    // trimmed to six digits and becomes 0xFFFF0000, an opaque red. Text without a prefix, such as
    // "FF0000", gives nothing.
    if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
    bool ok = false;
    quint32 argb = digits.toUInt(&ok, 16);
    if (!ok) return std::nullopt;
    if (digits.size() == 6) argb |= 0xFF000000u;
    return QColor::fromRgba(argb);
}

}  // namespace vestra::ui
