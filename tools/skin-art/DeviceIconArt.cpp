// SPDX-License-Identifier: GPL-2.0-or-later
#include "DeviceIconArt.h"

#include <QPainterPath>
#include <array>

#include "ArtPalette.h"
#include "Canvas.h"

namespace vestra::skinart {
namespace {

// Holes are punched out of the filled body so the icon reads on any background.
void PunchOut(QPainter& painter, const QPainterPath& hole) {
    // Saving and restoring keeps the DestinationOut mode to this one fill. Under that mode only
    // the fill's alpha counts, so opaque black clears every pixel under the hole to transparent,
    // whatever was drawn there.
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    painter.fillPath(hole, Qt::black);
    painter.restore();
}

// Turns an open line into the filled outline of a round-ended stroke of the given width, so a seam
// or sheen line can be cut like any closed hole.
void PunchOutStroke(QPainter& painter, const QPainterPath& line, double width) {
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    PunchOut(painter, stroker.createStroke(line));
}

void DrawKeyboard(QPainter& painter, const QColor& color) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(QRectF(6, 13, 60, 24), 4, 4);

    // 11 key columns across the body; the bottom row has a space bar five keys wide.
    constexpr double kLeft = 9.5, kTop = 16.3, kKey = 3.6, kGap = 1.24, kRowStep = 4.7;
    // Pitch from one key's left edge to the next is 3.6 + 1.24 = 4.84. The eleventh top key ends
    // at 9.5 + 10 × 4.84 + 3.6 = 61.5, inside the body's right edge at 66.
    const double step = kKey + kGap;
    QPainterPath keys;
    for (int row = 0; row < 3; ++row) {
        const double indent = row * 0.8;
        const int count = row == 0 ? 11 : 10;
        for (int column = 0; column < count; ++column) {
            keys.addRoundedRect(
                QRectF(kLeft + indent + column * step, kTop + row * kRowStep, kKey, kKey), 0.8,
                0.8);
        }
    }
    const double bottom = kTop + 3 * kRowStep;
    constexpr std::array<std::pair<int, int>, 5> kBottomRow{
        {{0, 1}, {1, 1}, {2, 1}, {3, 5}, {8, 1}}};  // (first column, width in keys)
    for (const auto& [column, width] : kBottomRow) {
        // A key n columns wide covers n pitches minus the trailing gap, so it ends where its last
        // single key would. The space bar is 5 × 4.84 − 1.24 = 22.96 wide.
        keys.addRoundedRect(QRectF(kLeft + column * step, bottom, width * step - kGap, kKey), 0.8,
                            0.8);
    }
    // Columns 9 and 10 join into one key, from 53.06 to 61.5, so the bottom row ends level with
    // the top row.
    keys.addRoundedRect(QRectF(kLeft + 9 * step, bottom, 2 * step - kGap, kKey), 0.8, 0.8);
    PunchOut(painter, keys);
}

void DrawMouse(QPainter& painter, const QColor& color) {
    QPainterPath body;
    body.moveTo(36, 4.5);
    body.cubicTo(46.5, 4.5, 49.5, 14, 49.5, 24);
    body.cubicTo(49.5, 36.5, 44, 43.5, 36, 43.5);
    body.cubicTo(28, 43.5, 22.5, 36.5, 22.5, 24);
    body.cubicTo(22.5, 14, 25.5, 4.5, 36, 4.5);
    painter.fillPath(body, color);

    // The vertical seam starts above the body's top at 4.5. The cross seam starts and ends just
    // past its sides at 22.5 and 49.5, so both cuts run through the outer edge.
    QPainterPath seams;
    seams.moveTo(36, 3);
    seams.lineTo(36, 20);
    seams.moveTo(22, 20.5);
    seams.quadTo(36, 23.5, 50, 20.5);
    PunchOutStroke(painter, seams, 1.5);
    QPainterPath slot;
    slot.addRoundedRect(QRectF(33, 8, 6, 9.5), 3, 3);
    // The slot is cut first and the wheel drawn inside it afterwards, leaving a transparent ring
    // about 1.4 wide. Inside that ring, the wheel also covers the vertical seam.
    PunchOut(painter, slot);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(QRectF(34.4, 9.3, 3.2, 6.9), 1.6, 1.6);
}

// A pad seen from the front at a slant.
QPolygonF PadOutline() {
    return QPolygonF({QPointF(15, 15), QPointF(57, 15), QPointF(67, 34), QPointF(5, 34)});
}

// The outline is stroked in full color over a surface at 45% alpha, so the top reads lighter than
// its rim.
void DrawHardPad(QPainter& painter, const QColor& color) {
    QColor surface = color;
    surface.setAlphaF(0.45);
    painter.setPen(QPen(color, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(surface);
    painter.drawPolygon(PadOutline());
    // The rigid slab under the surface, and a sheen across it.
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // The slab sits just below the outline's bottom edge at 34 and reaches one unit past its
    // corners on each side (4 to 68 against 5 to 67).
    painter.drawRoundedRect(QRectF(4, 34, 64, 4.5), 1.5, 1.5);
    QPainterPath sheen;
    sheen.moveTo(24, 31);
    sheen.lineTo(34, 18);
    sheen.moveTo(31, 31);
    sheen.lineTo(38.5, 21.5);
    // Cut last, the sheen lines clear the translucent surface to fully transparent strips.
    PunchOutStroke(painter, sheen, 1.6);
}

void DrawSoftPad(QPainter& painter, const QColor& color) {
    // The front right corner curls up: cloth, not a slab.
    const QPolygonF surfaceOutline(
        {QPointF(15, 15), QPointF(57, 15), QPointF(63.5, 27.3), QPointF(54, 37), QPointF(5, 37)});
    QColor surface = color;
    surface.setAlphaF(0.45);
    painter.setPen(Qt::NoPen);
    painter.setBrush(surface);
    painter.drawPolygon(surfaceOutline);

    // Dash lengths count in pen widths, so the pattern repeats every (1.6 + 1.8) × 1.3 ≈ 4.4
    // units. The stitched polygon runs about 2.5 inside the outline.
    QPen stitches(color, 1.3, Qt::CustomDashLine, Qt::RoundCap, Qt::RoundJoin);
    stitches.setDashPattern({1.6, 1.8});
    painter.setPen(stitches);
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(QPolygonF({QPointF(17.5, 17.5), QPointF(55.3, 17.5), QPointF(60.3, 27),
                                   QPointF(52.5, 34.5), QPointF(9.5, 34.5)}));

    // The curl runs along the edge where the outline cuts the corner off, then bulges out to (66,
    // 36). It is filled solid, so the turned-up flap stands out from the translucent top.
    QPainterPath curl;
    curl.moveTo(63.5, 27.3);
    curl.quadTo(58, 30, 54, 37);
    curl.quadTo(60, 35.5, 66, 36);
    curl.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.fillPath(curl, color);
}

void DrawHeadset(QPainter& painter, const QColor& color) {
    QPainterPath band;
    band.moveTo(17, 28);
    band.cubicTo(17, 3.5, 55, 3.5, 55, 28);
    painter.setPen(QPen(color, 3.6, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    // The band's ends at x 17 and 55 fall inside the ear cups drawn later, which hide its round
    // caps.
    painter.drawPath(band);

    QPainterPath boom;
    boom.moveTo(14, 38);
    boom.cubicTo(15, 45.5, 25, 46, 31, 42.5);
    painter.setPen(QPen(color, 2.2, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(boom);

    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QPointF(32.5, 41.8), 2.4, 2.4);
    painter.drawRoundedRect(QRectF(10, 23, 13, 18), 5.5, 5.5);
    painter.drawRoundedRect(QRectF(49, 23, 13, 18), 5.5, 5.5);
    QPainterPath cushions;
    cushions.addRoundedRect(QRectF(17.5, 26.5, 3, 11), 1.5, 1.5);
    cushions.addRoundedRect(QRectF(51.5, 26.5, 3, 11), 1.5, 1.5);
    // The cushion strips sit on the inner side of each cup. Cutting them last also clears any band
    // pixels reaching into them.
    PunchOut(painter, cushions);
}

void DrawHub(QPainter& painter, const QColor& color) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(QRectF(8, 16, 48, 18), 4, 4);
    QPainterPath ports;
    for (int port = 0; port < 4; ++port) {
        // Ports start at x 13, 22.5, 32 and 41.5, each 6 wide, so the last ends at 47.5, clear of
        // the lamp at x 51.
        ports.addRoundedRect(QRectF(13 + port * 9.5, 22.5, 6, 4), 0.8, 0.8);
    }
    ports.addEllipse(QPointF(51, 20.5), 1.4, 1.4);  // status lamp
    PunchOut(painter, ports);

    QPainterPath cable;
    cable.moveTo(56, 25);
    cable.cubicTo(63, 25, 62, 36, 69, 36);
    painter.setPen(QPen(color, 2.4, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(cable);
}

void DrawUnknown(QPainter& painter, const QColor& color) {
    painter.setPen(QPen(color, 2.4));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(23, 6, 26, 36), 6, 6);
    // The question mark: a hook and a dot.
    QPainterPath hook;
    hook.moveTo(31.5, 19);
    hook.cubicTo(31.5, 12.5, 41, 12.5, 41, 18.5);
    hook.cubicTo(41, 22.5, 36, 22.5, 36, 27.5);
    painter.setPen(QPen(color, 2.8, Qt::SolidLine, Qt::RoundCap));
    // The brush is still none here, so the hook is only stroked. A brush would also fill the area
    // its curves enclose.
    painter.drawPath(hook);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QPointF(36, 33.5), 1.8, 1.8);
}

// A green disc with two chasing arrows: the device takes part in synchronised lighting.
void DrawSynchroBadge(QPainter& painter) {
    const QPointF centre(63, 9.5);
    QPainterPath clearance;
    clearance.addEllipse(centre, 9.5, 9.5);
    // The clearance disc is two units larger in radius than the green disc. This leaves a
    // transparent ring parting the badge from whatever lies under the top-right corner.
    PunchOut(painter, clearance);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgb(kSuccessColor));
    painter.drawEllipse(centre, 7.5, 7.5);

    const QColor arrow = QColor::fromRgb(kWindowColor);
    painter.setPen(QPen(arrow, 1.5, Qt::SolidLine, Qt::FlatCap));
    painter.setBrush(Qt::NoBrush);
    const QRectF ring(centre.x() - 3.8, centre.y() - 3.8, 7.6, 7.6);
    // Arc angles are in sixteenths of a degree, anticlockwise from three o'clock. The arcs run 20°
    // to 150° and 200° to 330°: two equal sweeps half a turn apart, with 50° gaps.
    painter.drawArc(ring, 20 * 16, 130 * 16);
    painter.drawArc(ring, 200 * 16, 130 * 16);
    painter.setPen(Qt::NoPen);
    painter.setBrush(arrow);
    // Arrow heads at the end of each arc (150 and 330 degrees), pointing along the turn.
    painter.drawPolygon(QPolygonF({QPointF(centre.x() - 5.6, centre.y() - 3.2),
                                   QPointF(centre.x() - 1.4, centre.y() - 3.2),
                                   QPointF(centre.x() - 3.3, centre.y() + 0.2)}));
    // This head is the first reflected through the centre, every offset negated, so the two arrows
    // chase each other round the ring.
    painter.drawPolygon(QPolygonF({QPointF(centre.x() + 5.6, centre.y() + 3.2),
                                   QPointF(centre.x() + 1.4, centre.y() + 3.2),
                                   QPointF(centre.x() + 3.3, centre.y() - 0.2)}));
}

QImage ShapeImage(DeviceShape shape, const QColor& color) {
    Canvas canvas(kDeviceIconSize);
    DrawDeviceShape(canvas.Painter(), shape, color);
    return canvas.Take();
}

}  // namespace

void DrawDeviceShape(QPainter& painter, DeviceShape shape, const QColor& color) {
    // Saving and restoring around the switch keeps each shape's pen, brush and composition changes
    // from reaching the caller. A value outside the listed shapes draws nothing.
    painter.save();
    switch (shape) {
        case DeviceShape::kKeyboard:
            DrawKeyboard(painter, color);
            break;
        case DeviceShape::kMouse:
            DrawMouse(painter, color);
            break;
        case DeviceShape::kHardPad:
            DrawHardPad(painter, color);
            break;
        case DeviceShape::kSoftPad:
            DrawSoftPad(painter, color);
            break;
        case DeviceShape::kHeadset:
            DrawHeadset(painter, color);
            break;
        case DeviceShape::kHub:
            DrawHub(painter, color);
            break;
        case DeviceShape::kUnknown:
            DrawUnknown(painter, color);
            break;
    }
    painter.restore();
}

QImage DrawDeviceIcon(DeviceShape shape, DeviceIconState state) {
    // Both selected states share the accent color and glow. Both synchronised states get the
    // badge, so kSynchroSelected takes both.
    const bool selected =
        state == DeviceIconState::kSelected || state == DeviceIconState::kSynchroSelected;
    const QColor color = QColor::fromRgb(selected ? kAccentColor : kSecondaryColor);
    const QImage silhouette = ShapeImage(shape, color);

    Canvas canvas(kDeviceIconSize);
    QPainter& painter = canvas.Painter();
    if (selected) {
        painter.setOpacity(0.55);
        // The glow is a blurred copy at 55% opacity under the sharp silhouette. Opacity returns to
        // 1 so the silhouette itself is fully opaque.
        painter.drawImage(0, 0, BlurAlpha(silhouette, 3));
        painter.setOpacity(1.0);
    }
    painter.drawImage(0, 0, silhouette);
    if (state == DeviceIconState::kSynchroNormal || state == DeviceIconState::kSynchroSelected) {
        // The badge comes last, so its clearance cut removes glow and silhouette alike beneath it.
        DrawSynchroBadge(painter);
    }
    return canvas.Take();
}

QImage DrawNoDeviceIllustration() {
    Canvas canvas(QSize(240, 132));
    QPainter& painter = canvas.Painter();
    const QColor faint = QColor::fromRgb(kBorderColor).lighter(150);

    // At scale 1.9 the keyboard body (6 to 66 by 13 to 37) lands at about 7 to 121 by 33 to 78,
    // and the mouse at about 163 to 214 by 13 to 87. Each transform sits in its own save and
    // restore, so the second does not add to the first.
    painter.save();
    painter.translate(-4, 8);
    painter.scale(1.9, 1.9);
    DrawDeviceShape(painter, DeviceShape::kKeyboard, faint);
    painter.restore();
    painter.save();
    painter.translate(120, 4);
    painter.scale(1.9, 1.9);
    DrawDeviceShape(painter, DeviceShape::kMouse, faint);
    painter.restore();

    // A cable from below ending in a plug, a gap, and the socket it should go into.
    const QColor accent = QColor::fromRgb(kAccentColor);
    QPainterPath cable;
    cable.moveTo(30, 132);
    cable.cubicTo(30, 112, 70, 116, 86, 116);
    painter.setPen(QPen(accent, 3, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(cable);
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent);
    painter.drawRoundedRect(QRectF(86, 109, 18, 14), 3, 3);
    painter.drawRect(QRectF(104, 112, 10, 8));

    QPen gap(QColor::fromRgb(kSecondaryColor), 2, Qt::CustomDashLine, Qt::RoundCap);
    // On this 2-wide pen, dashes are 2 long with 6 between, and the round caps make them dots.
    gap.setDashPattern({1, 3});
    painter.setPen(gap);
    painter.drawLine(QPointF(120, 116), QPointF(146, 116));

    painter.setPen(QPen(QColor::fromRgb(kSecondaryColor), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(152, 108, 20, 16), 3, 3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgb(kSecondaryColor));
    painter.drawRect(QRectF(156, 113, 12, 6));
    return canvas.Take();
}

}  // namespace vestra::skinart
