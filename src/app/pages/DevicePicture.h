// SPDX-License-Identifier: GPL-2.0-or-later
// The drawn body of a device picture (keyboard plate, mouse shell, pad, headset) that lies
// under the key and LED buttons of a select panel and keeps them placed as the panel resizes.
#pragma once

#include <QImage>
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
    // Shows the keys in area (panel coordinates) again after their faces changed.
    void RepaintKeys(const QRect& area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    class KeyArea;

    void Relayout();
    // Where the body is opaque, in design units.
    QRectF OpaqueDesignRect() const;
    // m_body at the current size and scale.
    void RenderBody();
    void PaintKeyArea(QPainter& painter, const QRegion& exposed);
    void PaintBody(QPainter& painter) const;
    void PaintKeyboard(QPainter& painter) const;
    void PaintMouse(QPainter& painter) const;
    void PaintMousePad(QPainter& painter) const;
    void PaintHeadset(QPainter& painter) const;

    Shape m_shape;
    QSizeF m_designSize;
    // Children of the panel, as the picture is, so their geometry is in the picture's coordinates.
    std::vector<std::pair<QPointer<ui::CDeviceKeyButtonUI>, QRectF>> m_places;
    QImage m_body;  // at the current size
    // Where the keys lie on the opaque body, a child that is opaque to the window: a lighting
    // frame then repaints nothing beneath it. Hidden when the keys reach beyond the body; the
    // picture draws them itself then.
    KeyArea* m_keyArea = nullptr;
    // The key area's part of the body, and that with the keys as they look now (Format_RGB32).
    QImage m_backdrop;
    QImage m_frame;
    bool m_frameStale = true;
};

}  // namespace vestra::app
