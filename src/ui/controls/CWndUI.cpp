// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/controls/CWndUI.h"

namespace vestra::ui {

CWndUI::CWndUI(QWidget* parent) : QWidget(parent) {}

void CWndUI::SetHostedWindow(QWidget* hosted) {
    // The window is placed at once instead of waiting for the next show, move or resize. Because
    // m_hosted is a QPointer, a destroyed hosted window reads as null, and placement then does
    // nothing.
    m_hosted = hosted;
    PlaceHostedWindow();
}

void CWndUI::SetAttribute(const QString&, const QString&) {}

void CWndUI::PlaceHostedWindow() {
    if (!m_hosted) return;
    // A child window is placed in its parent's coordinates, a top-level one on the screen.
    const QWidget* host = m_hosted->parentWidget();
    const QPoint screen = mapToGlobal(QPoint());
    const QPoint topLeft = host ? host->mapFromGlobal(screen) : screen;
    m_hosted->setGeometry(QRect(topLeft, size()));
    m_hosted->setAttribute(Qt::WA_ShowWithoutActivating);
    // Visibility follows this control's isVisible, so hiding the control also hides the hosted
    // window. WA_ShowWithoutActivating keeps a top-level hosted window from being activated when
    // it is shown.
    m_hosted->setVisible(isVisible());
}

void CWndUI::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    PlaceHostedWindow();
}

void CWndUI::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    PlaceHostedWindow();
}

void CWndUI::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    PlaceHostedWindow();
}

void CWndUI::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceHostedWindow();
}

}  // namespace vestra::ui
