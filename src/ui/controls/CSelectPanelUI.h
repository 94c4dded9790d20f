// SPDX-License-Identifier: GPL-2.0-or-later
// The panel under a device picture that selects its key buttons with a rubber band: press,
// drag, release, and every key button the band touches is selected, the others deselected.
// Keys drawn by the picture (CDeviceKeyButtonUI::DrawOnPicture) get the pointer's events over
// them from the panel, so they click, double-click and light up under the pointer as before.
#pragma once

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>

class QMouseEvent;

namespace vestra::ui {

class CDeviceKeyButtonUI;

class CSelectPanelUI : public QWidget {
    Q_OBJECT
public:
    static constexpr char kClassName[] = "SelectPanel";

    explicit CSelectPanelUI(QWidget* parent = nullptr);

    // The band of the last drag in the panel's coordinates (right and bottom exclusive).
    QRect BandRect() const { return m_band; }

    // The panel has no attributes of its own.
    Q_INVOKABLE void SetAttribute(const QString& name, const QString& value);

signals:
    void Notify(const QString& type, qintptr wParam, qintptr lParam);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // The key drawn on the picture at pos (panel coordinates), or null.
    CDeviceKeyButtonUI* DrawnKeyAt(QPoint pos) const;
    static void Forward(CDeviceKeyButtonUI* key, const QMouseEvent& event);
    void SetHotKey(CDeviceKeyButtonUI* key);

    QPointer<CDeviceKeyButtonUI> m_pressedKey;  // took the press; takes the moves and release
    QPointer<CDeviceKeyButtonUI> m_hotKey;      // under the pointer
    bool m_pressed = false;
    bool m_dragging = false;
    QPoint m_start;
    QPoint m_current;
    QRect m_band;
};

}  // namespace vestra::ui
