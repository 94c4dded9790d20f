// SPDX-License-Identifier: GPL-2.0-or-later
#include "BackgroundArt.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "ArtPalette.h"
#include "Canvas.h"

namespace vestra::skinart {
namespace {

QColor WithAlpha(QRgb rgb, int alpha) {
    // fromRgb ignores the QRgb's alpha byte, so the alpha is set afterwards.
    QColor color = QColor::fromRgb(rgb);
    color.setAlpha(alpha);
    return color;
}

void FillBase(QPainter& painter, QRgb top, QRgb bottom) {
    // The gradient runs from the top edge to the bottom edge of the whole background.
    QLinearGradient base(0, 0, 0, kBackgroundSize.height());
    base.setColorAt(0, QColor::fromRgb(top));
    base.setColorAt(1, QColor::fromRgb(bottom));
    painter.fillRect(QRect(QPoint(0, 0), kBackgroundSize), base);
}

// The edge is the same colour with alpha 0, so the glow fades out without darkening towards black.
// The whole picture is filled, but beyond the radius the fill is transparent.
void Glow(QPainter& painter, QPointF centre, double radius, const QColor& color) {
    QRadialGradient glow(centre, radius);
    glow.setColorAt(0, color);
    QColor edge = color;
    edge.setAlpha(0);
    glow.setColorAt(1, edge);
    painter.fillRect(QRect(QPoint(0, 0), kBackgroundSize), glow);
}

// Darkens the edges so the panels in the middle stand out.
void Vignette(QPainter& painter) {
    // Centred on the middle of the 1000 x 640 picture. Within 352 px (0.55 of 640) nothing
    // changes. A corner, 594 px away, sits at 0.93 of the ramp and gets alpha of about 92 of 110.
    QRadialGradient vignette(QPointF(500, 320), 640);
    vignette.setColorAt(0.55, QColor(0, 0, 0, 0));
    vignette.setColorAt(1, QColor(0, 0, 0, 110));
    painter.fillRect(QRect(QPoint(0, 0), kBackgroundSize), vignette);
}

// Ember: warm glow from the lower left and slanted stripes.
void DrawEmber(QPainter& painter) {
    FillBase(painter, 0xff16120f, 0xff0f0d0c);
    Glow(painter, QPointF(120, 620), 620, QColor(255, 90, 40, 70));
    Glow(painter, QPointF(900, 40), 380, WithAlpha(kDangerColor, 28));
    painter.setPen(QPen(QColor(255, 140, 80, 14), 18));
    // Each line climbs 640 px over 640 px, a 45° slant. Starting at x = -640 makes the first line
    // end at (0, 0), so the upper left is covered.
    for (int x = -640; x < 1000; x += 64) {
        painter.drawLine(QPointF(x, 640), QPointF(x + 640, 0));
    }
}

// Aurora: soft bands of teal and blue across the top.
void DrawAurora(QPainter& painter) {
    FillBase(painter, 0xff0f161c, 0xff0c0f13);
    // The bands are drawn small, blurred and scaled up: light, not ribbons.
    constexpr int kShrink = 4;
    // The bands are painted on a 250 x 160 canvas, and the scale lets full-size coordinates be
    // used.
    Canvas bands(kBackgroundSize / kShrink);
    QPainter& small = bands.Painter();
    small.scale(1.0 / kShrink, 1.0 / kShrink);
    for (int band = 0; band < 3; ++band) {
        QPainterPath wave;
        // The bands sit at y = 150, 220 and 290, each shifted in phase.
        const double base = 150 + band * 70;
        // x runs past both edges so that the flat caps fall outside the picture.
        for (int x = -40; x <= 1040; x += 20) {
            const QPointF point(x, base + 40 * std::sin(x / 160.0 + band * 1.7));
            if (x == -40) {
                wave.moveTo(point);
            } else {
                wave.lineTo(point);
            }
        }
        // The middle band is green and the others blue. Widths are 44, 34 and 24 before shrinking.
        small.setPen(QPen(band == 1 ? WithAlpha(kSuccessColor, 70) : WithAlpha(kAccentColor, 80),
                          44 - band * 10, Qt::SolidLine, Qt::FlatCap));
        small.drawPath(wave);
    }
    // A blur of 5 px at quarter size spreads about 20 px once drawn back at 1000 x 640.
    painter.drawImage(QRect(QPoint(0, 0), kBackgroundSize), BlurAlpha(bands.Take(), 5));
    Glow(painter, QPointF(500, 200), 520, WithAlpha(kAccentColor, 24));
}

// Circuit: thin traces with pads on a navy ground.
void DrawCircuit(QPainter& painter) {
    FillBase(painter, 0xff0f1320, 0xff0b0d15);
    Glow(painter, QPointF(820, 520), 460, WithAlpha(kAccentColor, 34));
    // A fixed seed gives the same traces on every run with a given standard library.
    std::minstd_rand random(20240611u);
    std::uniform_int_distribution<int> column(0, 49);
    std::uniform_int_distribution<int> row(0, 31);
    std::uniform_int_distribution<int> length(3, 12);
    std::uniform_int_distribution<int> turn(0, 1);
    const QColor trace = WithAlpha(kAccentColor, 52);
    const QColor pad = WithAlpha(kAccentColor, 70);
    for (int i = 0; i < 70; ++i) {
        // A start on a 20 px grid at cell centres: x from 10 to 990, y from 10 to 630.
        QPointF point(column(random) * 20.0 + 10, row(random) * 20.0 + 10);
        QPainterPath path;
        path.moveTo(point);
        for (int leg = 0; leg < 3; ++leg) {
            const double step = length(random) * 20.0;
            // Each leg of 60 to 240 px goes straight right or diagonally down-right, depending on
            // whether the leg's parity matches a random bit.
            point += (leg % 2 == turn(random)) ? QPointF(step, 0) : QPointF(step * 0.5, step * 0.5);
            path.lineTo(point);
        }
        painter.setPen(QPen(trace, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
        painter.setPen(Qt::NoPen);
        painter.setBrush(pad);
        // The pad marks where the trace ends.
        painter.drawEllipse(point, 3, 3);
    }
}

// Hex: a honeycomb that fades in from the right under a violet glow.
void DrawHex(QPainter& painter) {
    FillBase(painter, 0xff15121e, 0xff0e0c14);
    Glow(painter, QPointF(760, 240), 520, QColor(150, 90, 255, 56));
    constexpr double kSide = 26;
    // The distance between the centres of neighbouring hexagons in a row, about 45.03 for side 26.
    const double width = kSide * std::sqrt(3.0);
    // Rows step 39 px (1.5 sides), giving rows 0 to 17. Columns run 0 to 23, so the grid overhangs
    // the right edge.
    for (int r = 0; r * kSide * 1.5 < 700; ++r) {
        for (int c = 0; c * width < 1060; ++c) {
            // Odd rows shift by half a width so the hexagons interlock.
            const QPointF centre(c * width + (r % 2) * width / 2, r * kSide * 1.5);
            QPolygonF hexagon;
            for (int corner = 0; corner < 6; ++corner) {
                // Corners at 30° + k·60° give pointed tops. The radius of side minus 2 leaves a
                // gap between cells.
                const double angle = std::numbers::pi / 6 + corner * std::numbers::pi / 3;
                hexagon << centre + QPointF(std::cos(angle), std::sin(angle)) * (kSide - 2);
            }
            // Alpha grows with x: 0 at the left edge, 24 at x = 500, and 48 from x = 1000 on.
            const int alpha = static_cast<int>(std::clamp(centre.x() / 1000.0, 0.0, 1.0) * 48);
            painter.setPen(QPen(QColor(170, 130, 255, alpha), 1.2));
            painter.setBrush(Qt::NoBrush);
            painter.drawPolygon(hexagon);
        }
    }
}

}  // namespace

QImage DrawDefaultBackground() {
    Canvas canvas(kBackgroundSize);
    QPainter& painter = canvas.Painter();
    FillBase(painter, 0xff171a21, kWindowColor);
    Glow(painter, QPointF(860, -40), 560, WithAlpha(kAccentColor, 30));
    Glow(painter, QPointF(80, 700), 480, WithAlpha(kAccentColor, 14));
    Vignette(painter);
    // Converting to RGB32 drops the alpha channel, since the picture is opaque.
    return canvas.Take().convertToFormat(QImage::Format_RGB32);
}

QImage DrawPresetBackground(int index) {
    Canvas canvas(kBackgroundSize);
    QPainter& painter = canvas.Painter();
    // 1 is aurora, 2 is ember and 3 is circuit. Any other index, 4 included, draws the hex
    // pattern.
    switch (index) {
        case 1:
            DrawAurora(painter);
            break;
        case 2:
            DrawEmber(painter);
            break;
        case 3:
            DrawCircuit(painter);
            break;
        default:
            DrawHex(painter);
            break;
    }
    Vignette(painter);
    return canvas.Take().convertToFormat(QImage::Format_RGB32);
}

QImage MakeThumbnail(const QImage& background) {
    // 1000 x 640 to 96 x 60 ignores the aspect ratio, so the picture is stretched slightly wider
    // (1.5625 to 1.6).
    return background.scaled(kThumbnailSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage DrawLogo() {
    Canvas canvas(QSize(64, 64));
    QPainter& painter = canvas.Painter();
    QLinearGradient plate(0, 0, 0, 64);
    plate.setColorAt(0, QColor::fromRgb(0xff222631));
    plate.setColorAt(1, QColor::fromRgb(kWindowColor));
    painter.setPen(QPen(QColor::fromRgb(kBorderColor), 1.5));
    painter.setBrush(plate);
    // An inset of 2.75 with a 1.5 px pen puts the stroke's outer edge at 2 px, inside the 64 px
    // image.
    painter.drawRoundedRect(QRectF(2.75, 2.75, 58.5, 58.5), 14, 14);

    // A "V" of two slanted blades, the right one split by a notch.
    QLinearGradient blade(0, 14, 0, 52);
    blade.setColorAt(0, QColor::fromRgb(kAccentColor));
    blade.setColorAt(1, QColor::fromRgb(kSuccessColor));
    QPainterPath letter;
    // The left blade runs from the top left down to the bottom point.
    letter.addPolygon(QPolygonF(
        {QPointF(13, 15), QPointF(23, 15), QPointF(33, 40), QPointF(29, 50), QPointF(27, 50)}));
    letter.closeSubpath();
    // The right blade's fifth point cuts the notch into its lower edge.
    letter.addPolygon(QPolygonF(
        {QPointF(41, 15), QPointF(51, 15), QPointF(37, 50), QPointF(32, 50), QPointF(35, 42)}));
    letter.closeSubpath();
    painter.setPen(Qt::NoPen);
    // fillPath ignores the pen, so the letter has no outline.
    painter.fillPath(letter, blade);
    // No RGB32 conversion here, so the corners outside the rounded plate stay transparent.
    return canvas.Take();
}

}  // namespace vestra::skinart
