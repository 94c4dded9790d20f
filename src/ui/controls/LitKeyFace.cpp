// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/controls/LitKeyFace.h"

#include <QPainter>
#include <QRect>
#include <algorithm>

namespace vestra::ui {
namespace {

// One row of the face at full alpha: the light's share added to the dimmed face. The rows of
// every key are written on every lighting frame; the build lets the compiler do several
// pixels at once. Red and blue are multiplied together, 16 bits apart: a weight (0-256) times
// a value (0-255) stays below 2¹⁶ and cannot carry into the other.
void AddLight(const QRgb* __restrict dimmed, const quint16* __restrict weight, QRgb* __restrict out,
              int width, quint32 redBlue, quint32 green) {
    for (int x = 0; x < width; ++x) {
        out[x] = dimmed[x] + ((weight[x] * redBlue >> 8) & 0x00ff00ffu) +
                 ((weight[x] * green) & 0xff00u);
    }
}

// The same with the light faded: the part of the cap the light hides at full alpha shows again
// by fade (0-256).
void AddFadedLight(const QRgb* __restrict dimmed, const QRgb* __restrict hidden,
                   const quint16* __restrict weight, QRgb* __restrict out, int width,
                   quint32 redBlue, quint32 green, quint32 fade) {
    for (int x = 0; x < width; ++x) {
        out[x] = dimmed[x] + (((hidden[x] & 0x00ff00ffu) * fade >> 8) & 0x00ff00ffu) +
                 (((hidden[x] & 0xff00u) * fade >> 8) & 0xff00u) +
                 ((weight[x] * redBlue >> 8) & 0x00ff00ffu) + ((weight[x] * green) & 0xff00u);
    }
}

}  // namespace

// Laying premultiplied layers over an opaque backdrop, per channel:
//   face = top + under/255 × (light + (255 - lightAlpha)/255 × cap)
// where under = 255 - topAlpha, cap is the base over the backdrop, lightAlpha = mask × alpha
// / 255 and light = colour × lightAlpha/255. That is a sum of three terms that do not go below
// zero:
//   dimmed = top + cap × under × (255 - mask) / 255²    the face with the full light's share out
//   hidden = cap × under × mask / 255²                  what the full light hides of the cap
//   face = dimmed + hidden × (255 - alpha)/255 + weight × colour × alpha/255,
//   weight = under × mask / 255²
// Each is rounded down, so their sum stays within a channel and never carries.
void LitKeyFace::Build(const QImage& backdrop, const QImage& base, const QImage& lightMask,
                       const QImage& top) {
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
    m_hidden = QImage(cap.size(), QImage::Format_RGB32);
    m_weight.assign(static_cast<size_t>(cap.width()) * static_cast<size_t>(cap.height()), 0);
    constexpr int kSquare = 255 * 255;
    for (int y = 0; y < cap.height(); ++y) {
        const auto* capLine = reinterpret_cast<const QRgb*>(cap.constScanLine(y));
        const auto* maskLine = reinterpret_cast<const QRgb*>(lightMask.constScanLine(y));
        const auto* topLine = reinterpret_cast<const QRgb*>(top.constScanLine(y));
        auto* dimmedLine = reinterpret_cast<QRgb*>(m_dimmed.scanLine(y));
        auto* hiddenLine = reinterpret_cast<QRgb*>(m_hidden.scanLine(y));
        quint16* weightLine = m_weight.data() + static_cast<size_t>(y) * cap.width();
        for (int x = 0; x < cap.width(); ++x) {
            const int mask = qAlpha(maskLine[x]);
            const int under = 255 - qAlpha(topLine[x]);
            const QRgb t = topLine[x];
            const QRgb c = capLine[x];
            auto dimmed = [&](int topValue, int capValue) {
                return topValue + capValue * under * (255 - mask) / kSquare;
            };
            auto hidden = [&](int capValue) { return capValue * under * mask / kSquare; };
            dimmedLine[x] = qRgb(dimmed(qRed(t), qRed(c)), dimmed(qGreen(t), qGreen(c)),
                                 dimmed(qBlue(t), qBlue(c)));
            hiddenLine[x] = qRgb(hidden(qRed(c)), hidden(qGreen(c)), hidden(qBlue(c)));
            weightLine[x] = static_cast<quint16>(under * mask * 256 / kSquare);
        }
    }
}

void LitKeyFace::Draw(QImage& frame, QPoint topLeft, QRgb colour, int alpha) const {
    const QRect target = QRect(topLeft, m_dimmed.size()) & frame.rect();
    if (target.isEmpty()) return;
    alpha = std::clamp(alpha, 0, 255);
    auto faded = [alpha](int value) { return static_cast<quint32>(value * alpha / 255); };
    const quint32 redBlue = faded(qRed(colour)) << 16 | faded(qBlue(colour));
    const quint32 green = faded(qGreen(colour));
    const auto fade = static_cast<quint32>((255 - alpha) * 256 / 255);
    const int width = target.width();
    const qsizetype faceStride = m_dimmed.width();
    const qsizetype frameStride = frame.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    const qsizetype first = (target.top() - topLeft.y()) * faceStride + target.left() - topLeft.x();
    const QRgb* dimmed = reinterpret_cast<const QRgb*>(m_dimmed.constBits()) + first;
    const QRgb* hidden = reinterpret_cast<const QRgb*>(m_hidden.constBits()) + first;
    const quint16* weight = m_weight.data() + first;
    QRgb* out = reinterpret_cast<QRgb*>(frame.bits()) + target.top() * frameStride + target.left();
    for (int y = 0; y < target.height(); ++y) {
        if (fade == 0) {
            AddLight(dimmed, weight, out, width, redBlue, green);
        } else {
            AddFadedLight(dimmed, hidden, weight, out, width, redBlue, green, fade);
        }
        dimmed += faceStride;
        hidden += faceStride;
        weight += faceStride;
        out += frameStride;
    }
}

}  // namespace vestra::ui
