// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/controls/CHandImgSelectButtonUI.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <array>
#include <utility>

#include "ui/controls/ControlNotifier.h"
#include "ui/controls/ImageString.h"

namespace vestra::ui {
namespace {

// The cursors the layouts name; "size" and "icon" are old aliases of the move and the arrow
// cursor.
constexpr std::array<std::pair<const char*, Qt::CursorShape>, 14> kCursorNames{{
    {"arrow", Qt::ArrowCursor},
    {"ibeam", Qt::IBeamCursor},
    {"wait", Qt::WaitCursor},
    {"cross", Qt::CrossCursor},
    {"uparrow", Qt::UpArrowCursor},
    {"size", Qt::SizeAllCursor},
    {"icon", Qt::ArrowCursor},
    {"sizenwse", Qt::SizeFDiagCursor},
    {"sizenesw", Qt::SizeBDiagCursor},
    {"sizewe", Qt::SizeHorCursor},
    {"sizens", Qt::SizeVerCursor},
    {"sizeall", Qt::SizeAllCursor},
    {"no", Qt::ForbiddenCursor},
    {"hand", Qt::PointingHandCursor},
}};

// How far a window [start, end) onto [0, limit) may move by delta: a negative drag (the pointer
// moving left or up) shows more of the far side, a positive one more of the near side.
int ClampedShift(int start, int end, int limit, int delta) {
    // The result is added to start. For example, with start 10, end 60 and limit 100, a delta of
    // -30 gives min(30, 40) = 30, so the window becomes [40, 90). A delta of -50 gives 40 and
    // stops at the far edge. A delta of 20 gives -min(20, 10) = -10, which stops at 0.
    if (delta < 0) return end < limit ? std::min(-delta, limit - end) : 0;
    return start > 0 ? -std::min(delta, start) : 0;
}

}  // namespace

CHandImgSelectButtonUI::CHandImgSelectButtonUI(QWidget* parent)
    : PictureButton(HoverNotices::kOn, parent) {}

// The search is linear and ignores case, and the first match wins; the aliases share a shape with
// other entries, so one shape can have two names.
std::optional<Qt::CursorShape> CHandImgSelectButtonUI::CursorShapeByName(const QString& name) {
    for (const auto& [cursorName, shape] : kCursorNames) {
        if (name.compare(QLatin1String(cursorName), Qt::CaseInsensitive) == 0) return shape;
    }
    return std::nullopt;
}

void CHandImgSelectButtonUI::SetAttribute(const QString& name, const QString& value) {
    // The name is lowercased once, so "HandImage" and "CURSOR" both match, and PictureButton also
    // receives the lowercased name. An empty cursor value is not caught by the cursor branch and
    // reaches PictureButton; an unknown cursor name leaves the cursor as it was.
    const QString key = name.toLower();
    if (key == "handimage") {
        SetHandImage(value);
    } else if (key == "cursor" && !value.isEmpty()) {
        if (auto shape = CursorShapeByName(value)) setCursor(*shape);
    } else {
        PictureButton::SetAttribute(key, value);
    }
}

void CHandImgSelectButtonUI::SetHandImage(const QString& file) {
    // The name is kept even when it fails to load. The picture size and offset change only for a
    // picture that loads, so panning restarts at the top-left of a new picture.
    m_handImage = file;
    const QImage picture = ImageString::Load(file);
    if (!picture.isNull()) {
        m_pictureSize = picture.size();
        m_offset = QPoint();
    }
    update();
}

void CHandImgSelectButtonUI::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    m_statusImages.Paint(painter, rect(), State());
    const QImage picture = ImageString::Load(m_handImage);
    if (picture.isNull()) return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A control at least as large as the picture in both directions shows all of it scaled to the
    // control. Otherwise the window SourceRect, which has the control's size, is copied without
    // scaling.
    if (width() >= picture.width() && height() >= picture.height()) {
        painter.drawImage(rect(), picture);
    } else {
        painter.drawImage(rect(), picture, SourceRect());
    }
}

void CHandImgSelectButtonUI::mousePressEvent(QMouseEvent* event) {
    // Presses when disabled or outside the control are ignored, so they go on to the parent. An
    // accepted press records the point from which the first move measures its change.
    if (!isEnabled() || !rect().contains(event->position().toPoint())) {
        event->ignore();
        return;
    }
    setDown(true);
    m_captured = true;
    m_dragging = true;
    m_last = event->position().toPoint();
    update();
}

void CHandImgSelectButtonUI::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double-click is handled as another press, so a fast second press still starts a drag.
    mousePressEvent(event);
}

void CHandImgSelectButtonUI::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (m_dragging) {
        // Each move pans by the change since the previous move and then records the new point, so
        // the picture follows the pointer. While captured, the button looks pressed only while the
        // pointer is over it.
        PanBy(point.x() - m_last.x(), point.y() - m_last.y());
        m_last = point;
    }
    if (m_captured) setDown(rect().contains(point));
    update();
}

void CHandImgSelectButtonUI::PanBy(int dx, int dy) {
    // Each axis is clamped separately. With a control 50 wide and a picture 100 wide, the x offset
    // stays within 0 to 50, so the window never leaves the picture.
    m_offset.rx() += ClampedShift(m_offset.x(), m_offset.x() + width(), m_pictureSize.width(), dx);
    m_offset.ry() +=
        ClampedShift(m_offset.y(), m_offset.y() + height(), m_pictureSize.height(), dy);
}

void CHandImgSelectButtonUI::mouseReleaseEvent(QMouseEvent*) {
    // Releasing ends the drag only; this button never clicks.
    if (m_captured) {
        // Clearing m_captured first stops later moves from changing the pressed look.
        m_captured = false;
        setDown(false);
        update();
    }
    m_dragging = false;
}

}  // namespace vestra::ui
