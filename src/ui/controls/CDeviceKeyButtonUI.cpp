// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/controls/CDeviceKeyButtonUI.h"

#include <QDynamicPropertyChangeEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "ui/controls/ControlNotifier.h"

namespace vestra::ui {
namespace {

const QColor kCapFace(0x23, 0x27, 0x30);
const QColor kCapEdge(0x3a, 0x3f, 0x4b);
const QColor kCapEdgeHot(0x33, 0xd0, 0xff);
const QColor kLegend(0xe6, 0xe8, 0xee);
const QColor kLegendOnLight(0x12, 0x14, 0x19);
const QColor kAccent(0x00, 0xc2, 0xff);

// out = colour × (mask alpha × alpha / 255), premultiplied: the light laid through its mask.
// A plain loop over a key-sized image, where a painter on the image would cost more to begin
// and end than the blend itself.
void TintMask(const QImage& mask, QRgb colour, int alpha, QImage& out) {
    const int r = qRed(colour), g = qGreen(colour), b = qBlue(colour);
    for (int y = 0; y < mask.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < mask.width(); ++x) {
            const int a = qAlpha(in[x]) * alpha / 255;
            to[x] = qRgba(r * a / 255, g * a / 255, b * a / 255, a);
        }
    }
}

}  // namespace

CDeviceKeyButtonUI::CDeviceKeyButtonUI(QWidget* parent)
    : PictureButton(HoverNotices::kOff, parent) {
    connect(this, &QAbstractButton::clicked, this, [this] { emit Notify(kNotifyClick, 0, 0); });
}

void CDeviceKeyButtonUI::SetLightTint(quint32 tint, int alpha, TintSwitch tintSwitch) {
    m_tint = tint;
    m_alpha = alpha;
    m_tintSwitch = tintSwitch;
}

void CDeviceKeyButtonUI::SetKeySetHidden(bool hidden) {
    if (m_keySetHidden == hidden) return;
    m_keySetHidden = hidden;
    Repaint();
}

void CDeviceKeyButtonUI::DrawOnPicture() {
    m_drawnOnPicture = true;
    hide();
}

void CDeviceKeyButtonUI::Repaint() {
    if (m_drawnOnPicture) {
        emit FaceChanged();
    } else {
        update();
    }
}

void CDeviceKeyButtonUI::SetAttribute(const QString& name, const QString& value) {
    if (name == "lightimage") {
        m_lightImage = value;
        Repaint();
    } else if (name == "keysetimage") {
        m_keySetImage = value;
        Repaint();
    } else if (name == "gmnametextcolor") {
        // Kept by older layouts; the key name is not drawn on the picture.
    } else {
        PictureButton::SetAttribute(name, value);
    }
}

bool CDeviceKeyButtonUI::event(QEvent* event) {
    // Read once here rather than looked up by name on every one of many repaints a second.
    if (event->type() == QEvent::DynamicPropertyChange &&
        static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == "capshape") {
        m_round = property("capshape").toString() == "round";
        Repaint();
    }
    return PictureButton::event(event);
}

void CDeviceKeyButtonUI::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintFace(painter);
}

bool CDeviceKeyButtonUI::HasPictures() const {
    return !m_statusImages.IsEmpty() || !m_lightImage.isEmpty();
}

void CDeviceKeyButtonUI::PaintFace(QPainter& painter) const {
    const bool imaged = m_statusImages.Paint(painter, rect(), State());
    if (!imaged && m_lightImage.isEmpty()) {
        PaintCap(painter);
        return;
    }
    if (m_tintSwitch == TintSwitch::kOn) {
        ImageString::Draw(painter, rect(), m_lightImage, m_tint, m_alpha, TintSwitch::kOn);
    }
    if (!m_keySetHidden) ImageString::Draw(painter, rect(), m_keySetImage);
    if (IsHot() && isEnabled()) {
        // Keys sit on the device picture and have no face of their own; a thin outline shows
        // which one the pointer is over.
        painter.save();
        painter.setPen(palette().color(QPalette::Highlight));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        painter.restore();
    }
}

bool CDeviceKeyButtonUI::ComposeFace(QImage& frame, const QImage& backdrop, QPoint origin) const {
    if (HasPictures()) return false;
    // The frame's scale is the window's: asking the widget costs a screen lookup per key.
    const QColor light = PrepareCap(frame.devicePixelRatio());
    const qreal ratio = m_capState.ratio;
    const QPoint at(qRound((x() - origin.x()) * ratio), qRound((y() - origin.y()) * ratio));
    // The cap's layers and the picture under it change rarely; the light every frame.
    const FaceState state{backdrop.cacheKey(), at};
    if (!(state == m_faceState) || m_litFace.IsNull()) {
        m_faceState = state;
        m_litFace.Build(backdrop.copy(QRect(at, m_capBase.size())), m_capBase, m_lightMask,
                        m_capTop);
    }
    if (light.isValid()) {
        m_litFace.Draw(frame, at, light.rgb(), m_alpha);
    } else {
        m_litFace.Draw(frame, at, qRgb(0, 0, 0), 0);
    }
    return true;
}

QColor CDeviceKeyButtonUI::PrepareCap(qreal ratio) const {
    QColor light;
    if (m_tintSwitch == TintSwitch::kOn) light = ImageString::TintColor(m_tint);
    const CapState state{size(),
                         ratio,
                         text(),
                         m_round,
                         IsHot() && isEnabled(),
                         isDown(),
                         m_keySelected || isChecked(),
                         m_keySetHidden,
                         light.isValid() && m_alpha > 128 && light.lightnessF() > 0.6};
    if (!(state == m_capState) || m_capBase.isNull()) RenderCap(state);
    return light;
}

void CDeviceKeyButtonUI::PaintCap(QPainter& painter) const {
    // A picture drawn in code has no key images: the key is a rounded cap (an LED a disc), lit
    // by its tint, with its legend; selection and the key-set mark are drawn over it. The
    // lighting repaints keys many times a second, so everything but the light is drawn into
    // two images once per state and the light is laid between them through a cached mask.
    const QColor light = PrepareCap(painter.device()->devicePixelRatioF());
    painter.drawImage(0, 0, m_capBase);
    if (light.isValid()) {
        TintMask(m_lightMask, light.rgb(), std::clamp(m_alpha, 0, 255), m_lightScratch);
        painter.drawImage(0, 0, m_lightScratch);
    }
    painter.drawImage(0, 0, m_capTop);
}

void CDeviceKeyButtonUI::RenderCap(const CapState& state) const {
    m_capState = state;
    m_faceState = {};
    const QRectF cap = QRectF(QPointF(0, 0), state.size).adjusted(1, 1, -1, -1);
    const qreal radius = state.round ? cap.width() / 2 : std::min(cap.width(), cap.height()) / 5;
    auto shape = [&](const QRectF& area) {
        QPainterPath path;
        if (state.round) {
            path.addEllipse(area);
        } else {
            path.addRoundedRect(area, radius, radius);
        }
        return path;
    };
    m_lightRim = shape(cap.adjusted(1, 1, -1, -1));
    m_lightMask = QImage(state.size * state.ratio, QImage::Format_ARGB32_Premultiplied);
    m_lightMask.setDevicePixelRatio(state.ratio);
    m_lightMask.fill(Qt::transparent);
    {
        QPainter mask(&m_lightMask);
        mask.setRenderHint(QPainter::Antialiasing);
        mask.fillPath(shape(cap.adjusted(2, 2, -2, -2)), QColor(255, 255, 255, 140));
        QPainterPathStroker stroker;
        stroker.setWidth(1.5);
        mask.fillPath(stroker.createStroke(m_lightRim), Qt::white);
    }
    m_lightScratch = QImage(m_lightMask.size(), QImage::Format_ARGB32_Premultiplied);
    m_lightScratch.setDevicePixelRatio(state.ratio);

    auto canvas = [&] {
        QImage image(state.size * state.ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(state.ratio);
        image.fill(Qt::transparent);
        return image;
    };
    m_capBase = canvas();
    {
        QPainter painter(&m_capBase);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(state.hot ? kCapEdgeHot : kCapEdge, 1));
        painter.setBrush(state.down ? kCapFace.darker(120) : kCapFace);
        painter.drawPath(shape(cap));
    }
    m_capTop = canvas();
    QPainter painter(&m_capTop);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!state.text.isEmpty()) {
        QFont font = painter.font();
        font.setPixelSize(std::max(7, std::min(12, static_cast<int>(cap.height() / 3))));
        // Long legends shrink until they fit the cap.
        while (font.pixelSize() > 7 &&
               QFontMetrics(font).horizontalAdvance(state.text) > cap.width() - 4) {
            font.setPixelSize(font.pixelSize() - 1);
        }
        painter.setFont(font);
        // Dark legends on brightly lit caps, light ones elsewhere.
        painter.setPen(state.brightLight ? kLegendOnLight : kLegend);
        painter.drawText(cap, Qt::AlignCenter, state.text);
    }
    if (!state.keySetHidden) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(kAccent);
        painter.drawEllipse(QPointF(cap.right() - 4, cap.top() + 4), 2.5, 2.5);
    }
    if (state.selected) {
        painter.setPen(QPen(kAccent, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(m_lightRim);
    }
}

void CDeviceKeyButtonUI::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!isEnabled() || !rect().contains(event->position().toPoint())) return;
    // The second press of a double-click acts as a press too, so its release still clicks.
    QAbstractButton::mousePressEvent(event);
    emit Notify(kNotifyDoubleClick, 0, 0);
    Repaint();
}

}  // namespace vestra::ui
