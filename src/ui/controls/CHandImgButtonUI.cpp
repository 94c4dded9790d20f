// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/controls/CHandImgButtonUI.h"

#include <QPainter>

#include "ui/controls/ControlNotifier.h"
#include "ui/controls/ImageString.h"

namespace vestra::ui {

// Each click of the button is passed on as a "click" notification with both parameters 0, so a
// window adapter listening only to Notify sees it.
CHandImgButtonUI::CHandImgButtonUI(QWidget* parent) : PictureButton(HoverNotices::kOn, parent) {
    connect(this, &QAbstractButton::clicked, this, [this] { emit Notify(kNotifyClick, 0, 0); });
}

void CHandImgButtonUI::SetAttribute(const QString& name, const QString& value) {
    // The name is compared exactly here, so only lowercase "handimage" is kept; any other spelling
    // goes to PictureButton.
    if (name == "handimage") {
        m_handImage = value;
        update();
    } else {
        PictureButton::SetAttribute(name, value);
    }
}

void CHandImgButtonUI::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const ButtonState state = State();
    // When the state pictures draw nothing, the plain face is painted instead; the hand picture is
    // then drawn over either one.
    if (!m_statusImages.Paint(painter, rect(), state)) {
        ButtonStatusImages::PaintFace(painter, *this, state);
    }
    ImageString::Draw(painter, rect(), m_handImage);
}

}  // namespace vestra::ui
