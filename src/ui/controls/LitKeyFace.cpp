// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/controls/LitKeyFace.h"

#include <QPainter>
#include <QRect>
#include <algorithm>

namespace vestra::ui {
namespace {

// One row of the face: the light's share added to the dimmed face. The rows of every key are
// written on every lighting frame; the build lets the compiler do several pixels at once.
void AddLight(const QRgb* __restrict dimmed, const quint16* __restrict weight, QRgb* __restrict out,
              int width, quint32 redBlue, quint32 green) {
    for (int x = 0; x < width; ++x) {
        out[x] = dimmed[x] + ((weight[x] * redBlue >> 8) & 0x00ff00ffu) +
                 ((weight[x] * green) & 0xff00u);
    }
}

}  // namespace

// Laying premultiplied layers over an opaque backdrop, per channel:
//   face = top + (255 - topAlpha)/255 × (light + (255 - lightAlpha)/255 × cap)
// where cap is the base over the backdrop and light = colour × lightAlpha/255. Only the
// colour changes from frame to frame, and face is linear in it:
//   face = dimmed + weight × colour, weight = (255 - topAlpha) × lightAlpha / 255²
// Both terms are rounded down, so their sum stays within a channel and never carries.
void LitKeyFace::Build(const QImage& backdrop, const QImage& base, const QImage& lightMask,
                       const QImage& top, int alpha) {
    // Pixel for pixel, whatever scale the layers were drawn for.
    QImage cap = backdrop.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    cap.setDevicePixelRatio(1);
    {
        QImage unscaledBase = base;
        unscaledBase.setDevicePixelRatio(1);
        QPainter painter(&cap);
        painter.drawImage(0, 0, unscaledBase);
    }
    m_dimmed = QImage(cap.size(), QImage::Format_RGB32);
    m_weight.assign(static_cast<size_t>(cap.width()) * static_cast<size_t>(cap.height()), 0);
    alpha = std::clamp(alpha, 0, 255);
    for (int y = 0; y < cap.height(); ++y) {
        const auto* capLine = reinterpret_cast<const QRgb*>(cap.constScanLine(y));
        const auto* maskLine = reinterpret_cast<const QRgb*>(lightMask.constScanLine(y));
        const auto* topLine = reinterpret_cast<const QRgb*>(top.constScanLine(y));
        auto* dimmedLine = reinterpret_cast<QRgb*>(m_dimmed.scanLine(y));
        quint16* weightLine = m_weight.data() + static_cast<size_t>(y) * cap.width();
        for (int x = 0; x < cap.width(); ++x) {
            const int lightAlpha = qAlpha(maskLine[x]) * alpha / 255;
            const int under = 255 - qAlpha(topLine[x]);
            const int keep = (255 - lightAlpha) * under;  // the cap's share, out of 255²
            auto channel = [&](int topValue, int capValue) {
                return topValue + capValue * keep / (255 * 255);
            };
            dimmedLine[x] = qRgb(channel(qRed(topLine[x]), qRed(capLine[x])),
                                 channel(qGreen(topLine[x]), qGreen(capLine[x])),
                                 channel(qBlue(topLine[x]), qBlue(capLine[x])));
            weightLine[x] = static_cast<quint16>(under * lightAlpha * 256 / (255 * 255));
        }
    }
}

void LitKeyFace::Draw(QImage& frame, QPoint topLeft, QRgb colour) const {
    const QRect target = QRect(topLeft, m_dimmed.size()) & frame.rect();
    if (target.isEmpty()) return;
    // Red and blue are multiplied together, 16 bits apart: weight × value < 2¹⁶ cannot carry.
    const quint32 redBlue = colour & 0x00ff00ffu;
    const quint32 green = qGreen(colour);
    const int width = target.width();
    const qsizetype faceStride = m_dimmed.width();
    const qsizetype frameStride = frame.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    const qsizetype first = (target.top() - topLeft.y()) * faceStride + target.left() - topLeft.x();
    const QRgb* dimmed = reinterpret_cast<const QRgb*>(m_dimmed.constBits()) + first;
    const quint16* weight = m_weight.data() + first;
    QRgb* out = reinterpret_cast<QRgb*>(frame.bits()) + target.top() * frameStride + target.left();
    for (int y = 0; y < target.height(); ++y) {
        AddLight(dimmed, weight, out, width, redBlue, green);
        dimmed += faceStride;
        weight += faceStride;
        out += frameStride;
    }
}

}  // namespace vestra::ui
