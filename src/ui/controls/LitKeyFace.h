// SPDX-License-Identifier: GPL-2.0-or-later
// A key cap's face prepared over the opaque picture beneath it, so that laying it on the
// picture in any light colour costs one multiply-add per pixel.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRgb>
#include <vector>

namespace vestra::ui {

class LitKeyFace {
public:
    // backdrop is the opaque picture under the key; base, lightMask and top are the cap's
    // layers (premultiplied ARGB, the backdrop's size): the cap, the light's coverage (its
    // alpha) and what lies over the light.
    void Build(const QImage& backdrop, const QImage& base, const QImage& lightMask,
               const QImage& top);
    bool IsNull() const { return m_dimmed.isNull(); }

    // Writes the face lit by colour into frame (Format_RGB32) with its top left at topLeft,
    // the same as drawing base, the mask in colour faded by alpha (0-255), and top over the
    // backdrop.
    void Draw(QImage& frame, QPoint topLeft, QRgb colour, int alpha) const;

private:
    // Per pixel (see Build): the face with the full light's share taken out, what the full
    // light hides of the cap, and the light's weight (0-256) through the layer above it.
    QImage m_dimmed;
    QImage m_hidden;
    std::vector<quint16> m_weight;
};

}  // namespace vestra::ui
