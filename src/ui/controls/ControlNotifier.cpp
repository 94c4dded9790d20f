// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/controls/ControlNotifier.h"

namespace vestra::ui {
namespace {

// Lives as a child of the control, so the connection ends with it.
class NotifyRelay : public QObject {
    Q_OBJECT
public:
    // The handler is moved in and the relay is parented to the control, so Qt deletes the relay,
    // and with it the connection, along with the control.
    NotifyRelay(QObject* control, NotifyHandler handler)
        : QObject(control), m_control(control), m_handler(std::move(handler)) {}

public slots:
    void Forward(const QString& type, qintptr wParam, qintptr lParam) {
        // The stored control is passed as the sender, so the handler does not depend on
        // QObject::sender().
        m_handler(m_control, type, wParam, lParam);
    }

private:
    QObject* m_control;
    NotifyHandler m_handler;
};

}  // namespace

bool ConnectNotify(QObject* control, NotifyHandler handler) {
    if (!control || !handler) return false;
    // The string-based SIGNAL and SLOT let any class with this exact Notify signature connect
    // without a common base. Each successful call adds one more relay, so connecting twice calls
    // the handler twice.
    if (control->metaObject()->indexOfSignal("Notify(QString,qintptr,qintptr)") < 0) return false;
    auto* relay = new NotifyRelay(control, std::move(handler));
    return static_cast<bool>(QObject::connect(control, SIGNAL(Notify(QString, qintptr, qintptr)),
                                              relay, SLOT(Forward(QString, qintptr, qintptr))));
}

}  // namespace vestra::ui

#include "ControlNotifier.moc"
