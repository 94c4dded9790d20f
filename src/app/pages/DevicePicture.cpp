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

const QColor kBodyTop(0x25, 0x29, 0x32);
const QColor kBodyBottom(0x17, 0x1a, 0x20);
const QColor kBodyEdge(0x3a, 0x3f, 0x4b);
const QColor kSeam(0x2a, 0x2e, 0x38);

QLinearGradient BodyGradient(const QRectF& rect) {
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, kBodyTop);
    gradient.setColorAt(1, kBodyBottom);
    return gradient;
}

}  // namespace

DevicePicture::DevicePicture(Shape shape, QSizeF designSize, QWidget* panel)
    : QWidget(panel), m_shape(shape), m_designSize(designSize) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setObjectName("device_picture_body");
    lower();
    setGeometry(panel->rect());
    panel->installEventFilter(this);
}

void DevicePicture::Place(ui::CDeviceKeyButtonUI* key, const QRectF& designRect) {
    m_places.emplace_back(key, designRect);
    key->setGeometry(ToPanel(designRect).toRect());
    key->DrawOnPicture();
    connect(key, &ui::CDeviceKeyButtonUI::FaceChanged, this,
            [this, key] { update(key->geometry()); });
}

QRectF DevicePicture::ToPanel(const QRectF& designRect) const {
    const QSizeF area = parentWidget()->size();
    const qreal scale =
        std::min(area.width() / m_designSize.width(), area.height() / m_designSize.height());
    const QPointF origin((area.width() - m_designSize.width() * scale) / 2,
                         (area.height() - m_designSize.height() * scale) / 2);
    return QRectF(origin + designRect.topLeft() * scale, designRect.size() * scale);
}

bool DevicePicture::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) Relayout();
    return QWidget::eventFilter(watched, event);
}

void DevicePicture::Relayout() {
    setGeometry(parentWidget()->rect());
    for (const auto& [control, designRect] : m_places) {
        if (control) control->setGeometry(ToPanel(designRect).toRect());
    }
}

void DevicePicture::changeEvent(QEvent* event) {
    // A new style or palette may paint the window beneath differently.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange)
        m_backdropStale = true;
    QWidget::changeEvent(event);
}

void DevicePicture::paintEvent(QPaintEvent* event) {
    const qreal ratio = devicePixelRatioF();
    const QPoint inWindow = mapTo(window(), QPoint(0, 0));
    if (m_backdropStale || m_backdrop.size() != size() * ratio || m_backdropInWindow != inWindow) {
        RenderFrame(ratio, inWindow);
    } else {
        // Only the keys in the exposed region: while the lighting runs that is the changed ones.
        const QRegion exposed = event->region();
        std::vector<ui::CDeviceKeyButtonUI*> pictured;
        for (const auto& [key, designRect] : m_places) {
            if (key && exposed.intersects(key->geometry()) &&
                !key->ComposeFace(m_frame, m_backdrop))
                pictured.push_back(key);
        }
        if (!pictured.empty()) {
            QPainter painter(&m_frame);
            for (ui::CDeviceKeyButtonUI* key : pictured) {
                const QRect area = key->geometry();
                painter.drawImage(
                    area, m_backdrop,
                    QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio));
                painter.translate(area.topLeft());
                key->PaintFace(painter);
                painter.translate(-area.topLeft());
            }
        }
    }
    QPainter painter(this);
    for (const QRect& part : event->region()) {
        painter.drawImage(part, m_frame,
                          QRectF(QPointF(part.topLeft()) * ratio, QSizeF(part.size()) * ratio));
    }
}

void DevicePicture::RenderFrame(qreal ratio, QPoint inWindow) {
    m_backdrop = QImage(size() * ratio, QImage::Format_RGB32);
    m_backdrop.setDevicePixelRatio(ratio);
    m_backdrop.fill(Qt::black);
    {
        QPainter painter(&m_backdrop);
        PaintBeneath(painter);
        PaintBody(painter);
    }
    m_backdropInWindow = inWindow;
    m_backdropStale = false;
    m_frame = m_backdrop.copy();
    QPainter painter(&m_frame);
    for (const auto& [key, designRect] : m_places) {
        if (!key || key->ComposeFace(m_frame, m_backdrop)) continue;
        painter.translate(key->pos());
        key->PaintFace(painter);
        painter.translate(-key->pos());
    }
}

void DevicePicture::PaintBeneath(QPainter& painter) const {
    // What the window paints where the picture lies, as it would for a picture that is not
    // opaque: each ancestor's own background and painting, from the window down.
    std::vector<QWidget*> ancestors;
    for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        ancestors.push_back(ancestor);
        if (ancestor->isWindow()) break;
    }
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) {
        QWidget* ancestor = *it;
        const QRegion area(QRect(mapTo(ancestor, QPoint(0, 0)), size()));
        ancestor->render(
            &painter, QPoint(0, 0), area,
            ancestor->isWindow() ? QWidget::DrawWindowBackground : QWidget::RenderFlags());
    }
}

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
    painter.drawRoundedRect(plate.adjusted(1, 1, -1, -1), 16, 16);
    // The recessed deck the keys sit in.
    painter.setPen(QPen(kSeam, 1));
    painter.setBrush(QColor(0x12, 0x14, 0x19, 140));
    painter.drawRoundedRect(plate.adjusted(10, 10, -10, -10), 10, 10);
}

void DevicePicture::PaintMouse(QPainter& painter) const {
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
        painter.drawEllipse(cup.adjusted(26, 30, -26, -30));
    }
}

}  // namespace vestra::app
