// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/pages/DevicePicture.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <vector>

#include "ui/controls/CDeviceKeyButtonUI.h"

namespace vestra::app {
namespace {

// The ends of the body gradient, the outline pen and the seam pen, shared by all four shapes.
const QColor kBodyTop(0x25, 0x29, 0x32);
const QColor kBodyBottom(0x17, 0x1a, 0x20);
const QColor kBodyEdge(0x3a, 0x3f, 0x4b);
const QColor kSeam(0x2a, 0x2e, 0x38);
constexpr qreal kPlateRadius = 16;  // the keyboard plate's corners, in design units

// Runs from the top edge of rect to its bottom edge, so every part shades the same way whatever
// its size.
QLinearGradient BodyGradient(const QRectF& rect) {
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, kBodyTop);
    gradient.setColorAt(1, kBodyBottom);
    return gradient;
}

}  // namespace

class DevicePicture::KeyArea : public QWidget {
public:
    // Mouse events pass through to the panel, so band selection keeps working. The opaque-paint
    // attribute makes Qt draw nothing beneath it before paintEvent. It starts hidden until
    // Relayout finds that the keys lie on the body.
    explicit KeyArea(DevicePicture& picture) : QWidget(&picture), m_picture(picture) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setObjectName("device_picture_keys");
        hide();
    }

protected:
    // The picture owns the body image and the composed frame, so painting is handed to it.
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        m_picture.PaintKeyArea(painter, event->region());
    }

private:
    DevicePicture& m_picture;
};

// The picture is lowered below the panel's other children. The filter on the panel lets
// eventFilter follow its resizes, and its geometry always equals the panel's rect, so panel and
// picture coordinates coincide.
DevicePicture::DevicePicture(Shape shape, QSizeF designSize, QWidget* panel)
    : QWidget(panel), m_shape(shape), m_designSize(designSize), m_keyArea(new KeyArea(*this)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setObjectName("device_picture_body");
    lower();
    setGeometry(panel->rect());
    panel->installEventFilter(this);
}

// The geometry is set at once for the current size, and Relayout sets it again on each resize.
// Because the connection's context is this picture, it ends when the picture goes.
void DevicePicture::Place(ui::CDeviceKeyButtonUI* key, const QRectF& designRect) {
    m_places.emplace_back(key, designRect);
    key->setGeometry(ToPanel(designRect).toRect());
    key->DrawOnPicture();
    connect(key, &ui::CDeviceKeyButtonUI::FaceChanged, this,
            [this, key] { RepaintKeys(key->geometry()); });
}

// The design is scaled by the smaller ratio and centred. For example, a design of 800x300 in a
// 1000x500 panel gives a scale of min(1.25, 1.67) = 1.25 and an origin of (0, 62.5). The design
// rect (100,20,40,40) then becomes (125,87.5,50,50).
QRectF DevicePicture::ToPanel(const QRectF& designRect) const {
    const QSizeF area = parentWidget()->size();
    const qreal scale =
        std::min(area.width() / m_designSize.width(), area.height() / m_designSize.height());
    const QPointF origin((area.width() - m_designSize.width() * scale) / 2,
                         (area.height() - m_designSize.height() * scale) / 2);
    return QRectF(origin + designRect.topLeft() * scale, designRect.size() * scale);
}

// When the key area is visible, the area is shifted into its coordinates: a key at (300,100) over
// an area at (200,80) repaints (100,20) there. Otherwise the picture repaints, and its paintEvent
// draws the faces itself.
void DevicePicture::RepaintKeys(const QRect& area) {
    if (m_keyArea->isVisible()) {
        m_keyArea->update(area.translated(-m_keyArea->pos()));
    } else {
        update(area);
    }
}

// The event is never consumed, so the panel still gets its resize.
bool DevicePicture::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) Relayout();
    return QWidget::eventFilter(watched, event);
}

void DevicePicture::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Relayout();  // the keys may have been placed after the panel took its size
}

// keys becomes the union of all live key rectangles. Entries whose key was deleted stay in
// m_places but are skipped.
void DevicePicture::Relayout() {
    setGeometry(parentWidget()->rect());
    QRect keys;
    for (const auto& [control, designRect] : m_places) {
        if (!control) continue;
        control->setGeometry(ToPanel(designRect).toRect());
        keys |= control->geometry();
    }
    // The key area is opaque to the window, so it must lie wholly on the opaque body, or the
    // window would show stale pixels through it.
    const QRectF opaque = OpaqueDesignRect();
    // Only the keyboard has a non-empty opaque rect, so the other shapes always draw their keys
    // themselves. For an 800x300 keyboard, the keys must fit within design (16,16,768,268).
    const bool onBody = !keys.isEmpty() && !opaque.isEmpty() && ToPanel(opaque).contains(keys);
    // The backdrop is copied from the body at the area's position, so only a moved or resized area
    // makes the composed frame stale.
    if (m_keyArea->geometry() != keys) {
        m_keyArea->setGeometry(keys);
        m_frameStale = true;
    }
    m_keyArea->setVisible(onBody);
}

QRectF DevicePicture::OpaqueDesignRect() const {
    // The keyboard's plate less its rounded corners; the other shapes are mostly outline.
    if (m_shape != Shape::kKeyboard) return {};
    return QRectF(QPointF(0, 0), m_designSize)
        .adjusted(kPlateRadius, kPlateRadius, -kPlateRadius, -kPlateRadius);
}

// The image is in device pixels: a 400x200 widget at ratio 2 gets an 800x400 image.
void DevicePicture::RenderBody() {
    // The body is drawn once per size: the keys above it repaint many times a second while the
    // lighting runs.
    const qreal ratio = devicePixelRatioF();
    if (!m_body.isNull() && m_body.size() == size() * ratio) return;
    m_body = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    m_body.setDevicePixelRatio(ratio);
    m_body.fill(Qt::transparent);
    QPainter painter(&m_body);
    PaintBody(painter);
    // The key area's backdrop was copied from the old body, so it must be copied again.
    m_frameStale = true;
}

// Each exposed rectangle is copied from the body at device scale. At ratio 2, the part
// (10,10,20,20) reads source (20,20,40,40).
void DevicePicture::paintEvent(QPaintEvent* event) {
    RenderBody();
    const qreal ratio = m_body.devicePixelRatio();
    QPainter painter(this);
    const QRegion exposed = event->region();
    for (const QRect& part : exposed) {
        painter.drawImage(part, m_body,
                          QRectF(QPointF(part.topLeft()) * ratio, QSizeF(part.size()) * ratio));
    }
    // A visible key area lies above the picture and draws the keys.
    if (m_keyArea->isVisible()) return;
    // Only the keys in the exposed region: while the lighting runs that is the changed ones.
    for (const auto& [key, designRect] : m_places) {
        if (!key || !exposed.intersects(key->geometry())) continue;
        // PaintFace draws in the key's own coordinates.
        painter.translate(key->pos());
        key->PaintFace(painter);
        painter.translate(-key->pos());
    }
}

// exposed is in key-area coordinates, while toCompose is in picture coordinates, as the key
// geometries are.
void DevicePicture::PaintKeyArea(QPainter& painter, const QRegion& exposed) {
    RenderBody();
    const qreal ratio = m_body.devicePixelRatio();
    const QPoint origin = m_keyArea->pos();
    QRegion toCompose = exposed.translated(origin);
    // A stale or resized frame is rebuilt from the backdrop, and then every key in the area is
    // composed again, not just the exposed ones.
    if (m_frameStale || m_frame.size() != m_keyArea->size() * ratio) {
        m_backdrop = m_body
                         .copy(QRect(QPoint(qRound(origin.x() * ratio), qRound(origin.y() * ratio)),
                                     m_keyArea->size() * ratio))
                         .convertToFormat(QImage::Format_RGB32);
        m_frame = m_backdrop.copy();
        m_frameStale = false;
        toCompose = m_keyArea->geometry();
    }
    // The keys drawn from pictures go through a painter; the others are written directly.
    std::vector<ui::CDeviceKeyButtonUI*> pictured;
    // Each key the region touches is first offered ComposeFace. Those for which it returns false
    // are painted with a painter below.
    for (const auto& [key, designRect] : m_places) {
        if (key && toCompose.intersects(key->geometry()) &&
            !key->ComposeFace(m_frame, m_backdrop, origin)) {
            pictured.push_back(key);
        }
    }
    if (!pictured.empty()) {
        QPainter framePainter(&m_frame);
        for (ui::CDeviceKeyButtonUI* key : pictured) {
            const QRect area = key->geometry().translated(-origin);
            // The key's backdrop is restored first, so the new face goes onto the body and not
            // onto the previous face.
            framePainter.drawImage(
                area, m_backdrop,
                QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio));
            framePainter.translate(area.topLeft());
            key->PaintFace(framePainter);
            framePainter.translate(-area.topLeft());
        }
    }
    // Only the exposed parts leave the frame.
    for (const QRect& part : exposed) {
        painter.drawImage(part, m_frame,
                          QRectF(QPointF(part.topLeft()) * ratio, QSizeF(part.size()) * ratio));
    }
}

// The same scale and centring as ToPanel, so the shapes are drawn in design units and line up with
// the placed keys.
void DevicePicture::PaintBody(QPainter& painter) const {
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = ToPanel(QRectF(QPointF(0, 0), m_designSize));
    painter.translate(frame.topLeft());
    painter.scale(frame.width() / m_designSize.width(), frame.height() / m_designSize.height());
    switch (m_shape) {
        case Shape::kKeyboard:
            PaintKeyboard(painter);
            break;
        case Shape::kMouse:
            PaintMouse(painter);
            break;
        case Shape::kMousePad:
            PaintMousePad(painter);
            break;
        case Shape::kHeadset:
            PaintHeadset(painter);
            break;
    }
}

void DevicePicture::PaintKeyboard(QPainter& painter) const {
    const QRectF plate(QPointF(0, 0), m_designSize);
    painter.setPen(QPen(kBodyEdge, 2));
    painter.setBrush(BodyGradient(plate));
    // Inset by one unit, so the two-unit pen stays inside the plate.
    painter.drawRoundedRect(plate.adjusted(1, 1, -1, -1), kPlateRadius, kPlateRadius);
    // The recessed deck the keys sit in.
    painter.setPen(QPen(kSeam, 1));
    painter.setBrush(QColor(0x12, 0x14, 0x19, 140));
    painter.drawRoundedRect(plate.adjusted(10, 10, -10, -10), 10, 10);
}

void DevicePicture::PaintMouse(QPainter& painter) const {
    // Fixed design coordinates, independent of m_designSize.
    const QRectF shell(30, 10, 240, 420);
    QPainterPath body;
    body.addRoundedRect(shell, 120, 110);
    painter.setPen(QPen(kBodyEdge, 2));
    painter.setBrush(BodyGradient(shell));
    painter.drawPath(body);
    // The seams between the two main buttons and the palm rest.
    painter.setPen(QPen(kSeam, 2));
    painter.drawLine(QPointF(150, 12), QPointF(150, 170));
    QPainterPath rest;
    rest.moveTo(34, 170);
    rest.quadTo(150, 190, 266, 170);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(rest);
}

void DevicePicture::PaintMousePad(QPainter& painter) const {
    // Inset four units on each side, so the outline and its antialiasing stay inside the image.
    const QRectF pad(QPointF(4, 4), m_designSize - QSizeF(8, 8));
    painter.setPen(QPen(kBodyEdge, 2));
    painter.setBrush(BodyGradient(pad));
    painter.drawRoundedRect(pad, 20, 20);
    // The light guide along the edge, and the cloth inside it.
    painter.setPen(QPen(kSeam, 12));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(pad.adjusted(10, 10, -10, -10), 14, 14);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x14, 0x16, 0x1c));
    painter.drawRoundedRect(pad.adjusted(22, 22, -22, -22), 10, 10);
}

void DevicePicture::PaintHeadset(QPainter& painter) const {
    // Headband.
    painter.setBrush(Qt::NoBrush);
    // The angles are in sixteenths of a degree: a 140-degree arc starting at 20 degrees. The
    // 20-unit pen over the 26-unit one leaves a 3-unit edge on each side.
    painter.setPen(QPen(kBodyEdge, 26, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(QRectF(70, 24, 300, 300), 20 * 16, 140 * 16);
    painter.setPen(QPen(kBodyTop, 20, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(QRectF(70, 24, 300, 300), 20 * 16, 140 * 16);
    // Microphone boom from the left cup.
    QPainterPath boom;
    boom.moveTo(80, 310);
    boom.quadTo(90, 362, 150, 362);
    painter.setPen(QPen(kBodyEdge, 8, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(boom);
    // Ear cups with their cushions.
    for (const QRectF& cup : {QRectF(40, 150, 130, 180), QRectF(270, 150, 130, 180)}) {
        painter.setPen(QPen(kBodyEdge, 2));
        painter.setBrush(BodyGradient(cup));
        painter.drawEllipse(cup);
        painter.setPen(QPen(kSeam, 1));
        painter.setBrush(QColor(0x12, 0x14, 0x19));
        // The cushion is inset 26 units across and 30 down, so it keeps the cup's proportions.
        painter.drawEllipse(cup.adjusted(26, 30, -26, -30));
    }
}

}  // namespace vestra::app
