// SPDX-License-Identifier: GPL-2.0-or-later
// The drawn body of a device picture (keyboard plate, mouse shell, pad, headset) that lies
// under the key and LED buttons of a select panel and keeps them placed as the panel resizes.
#pragma once

#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QWidget>
#include <utility>
#include <vector>

namespace vestra::ui {
class CDeviceKeyButtonUI;
}

namespace vestra::app {

class DevicePicture : public QWidget {
    Q_OBJECT
public:
    enum class Shape { kKeyboard, kMouse, kMousePad, kHeadset };

    // Covers panel and stays below its other children; the panel keeps the mouse events, so
    // its band selection works over the body too. designSize is the picture's own coordinate
    // space, scaled uniformly into the panel and centred.
    DevicePicture(Shape shape, QSizeF designSize, QWidget* panel);

    Shape PictureShape() const { return m_shape; }
    // Keeps a key or LED over designRect (design units) whenever the panel changes size, and
    // draws it from then on (see CDeviceKeyButtonUI::DrawOnPicture): a face that changes
    // repaints only its own rectangle of the picture.
    void Place(ui::CDeviceKeyButtonUI* key, const QRectF& designRect);
    // A design rectangle in panel coordinates at the current size.
    QRectF ToPanel(const QRectF& designRect) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Relayout();
    // m_backdrop and m_frame for the current size and place, the keys drawn into the frame.
    void RenderFrame(qreal ratio, QPoint inWindow);
    void PaintBeneath(QPainter& painter) const;
    void PaintBody(QPainter& painter) const;
    void PaintKeyboard(QPainter& painter) const;
    void PaintMouse(QPainter& painter) const;
    void PaintMousePad(QPainter& painter) const;
    void PaintHeadset(QPainter& painter) const;

    Shape m_shape;
    QSizeF m_designSize;
    // Children of the panel, as the picture is, so their geometry is in the picture's coordinates.
    std::vector<std::pair<QPointer<ui::CDeviceKeyButtonUI>, QRectF>> m_places;
    // The picture is opaque to the window, which then repaints nothing beneath it: a lighting
    // frame costs this widget's painting alone. The backdrop is what lies beneath with the body
    // drawn on it, the frame the backdrop with the keys as they look now (both Format_RGB32).
    QImage m_backdrop;
    QImage m_frame;
    QPoint m_backdropInWindow;
    bool m_backdropStale = true;
};

}  // namespace vestra::app
