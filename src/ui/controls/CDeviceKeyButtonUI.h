// SPDX-License-Identifier: GPL-2.0-or-later
// A key or LED on a device picture: lit by the host's lighting through a tinted light image,
// marked by a key-set image when its assignment differs from the default, and selectable by the
// select panel's band.
#pragma once

#include <QImage>
#include <QPainterPath>

#include "ui/controls/ImageString.h"
#include "ui/controls/LitKeyFace.h"
#include "ui/controls/PictureButton.h"

namespace vestra::ui {

class CDeviceKeyButtonUI : public PictureButton {
    Q_OBJECT
public:
    static constexpr char kClassName[] = "DeviceKeyButton";

    explicit CDeviceKeyButtonUI(QWidget* parent = nullptr);

    // tint is the device's colour word (red bits 0-7, blue 8-15, green 16-23), passed on as is.
    // The caller calls Repaint when it has set every key.
    void SetLightTint(quint32 tint, int alpha, TintSwitch tintSwitch);
    quint32 LightTint() const { return m_tint; }
    int LightAlpha() const { return m_alpha; }
    TintSwitch LightTintSwitch() const { return m_tintSwitch; }

    void SetKeySetHidden(bool hidden);
    bool IsKeySetHidden() const { return m_keySetHidden; }

    // The band-selection flag; setting it does not repaint.
    void SetKeySelected(bool selected) { m_keySelected = selected; }
    bool IsKeySelected() const { return m_keySelected; }

    // "lightimage", "keysetimage", the state pictures; "gmnametextcolor" is accepted and unused.
    void SetAttribute(const QString& name, const QString& value) override;

    // The key as it looks, drawn in its own coordinates.
    void PaintFace(QPainter& painter) const;
    // The key as it looks written into frame, an opaque part of the picture (Format_RGB32) the
    // key lies on whose top left is origin in the key's parent; backdrop is that part without
    // the keys. False for a key drawn from pictures: the caller draws it with PaintFace.
    bool ComposeFace(QImage& frame, const QImage& backdrop, QPoint origin) const;
    // From now on the device picture beneath draws the key: the key hides and asks for its
    // repaints through FaceChanged, and the select panel passes it the pointer's events. The
    // lighting changes every key many times a second; one widget painting the changed faces
    // costs a fraction of a hundred widgets painting themselves.
    void DrawOnPicture();
    bool IsDrawnOnPicture() const { return m_drawnOnPicture; }
    void Repaint() override;

signals:
    // A key drawn on the picture changed its look.
    void FaceChanged();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // What the cached parts of a key without pictures depend on.
    struct CapState {
        QSize size;
        qreal ratio = 1;
        QString text;
        bool round = false;
        bool hot = false;
        bool down = false;
        bool selected = false;
        bool keySetHidden = true;
        bool brightLight = false;
        bool operator==(const CapState&) const = default;
    };

    bool HasPictures() const;
    // Renders the cap's layers for ratio (device pixels per pixel) when what they show
    // changed; the light's colour, or invalid when the light is off.
    QColor PrepareCap(qreal ratio) const;
    // The face of a key without pictures.
    void PaintCap(QPainter& painter) const;
    void RenderCap(const CapState& state) const;

    QString m_lightImage;
    QString m_keySetImage;
    bool m_keySetHidden = true;
    TintSwitch m_tintSwitch = TintSwitch::kOff;
    quint32 m_tint = 255;
    int m_alpha = 200;
    bool m_keySelected = false;
    // Drawn by RenderCap for m_capState: the face below the light, the legend and marks above.
    mutable CapState m_capState;
    mutable QImage m_capBase;
    mutable QImage m_capTop;
    mutable QPainterPath m_lightRim;
    // The light's coverage: 0.55 over the cap, full on its rim; tinted per frame.
    mutable QImage m_lightMask;
    mutable QImage m_lightScratch;
    // The cap prepared over the picture it was last composed on (ComposeFace).
    struct FaceState {
        qint64 backdrop = 0;  // QImage::cacheKey; 0 after the cap's layers change
        QPoint at;
        bool operator==(const FaceState&) const = default;
    };
    mutable FaceState m_faceState;
    mutable LitKeyFace m_litFace;
    bool m_drawnOnPicture = false;
    bool m_round = false;  // the "capshape" property is "round": an LED's disc, not a key cap
};

}  // namespace vestra::ui
