// SPDX-License-Identifier: GPL-2.0-or-later
// A colour palette: a hue/saturation field beside a value strip; picking in either raises
// "colorchanged" with the opaque colour as 0xAARRGGBB.
#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

namespace vestra::ui {

class CColorPaletteUI : public QWidget {
    Q_OBJECT
public:
    static constexpr char kClassName[] = "ColorPalette";
    // Width of the value strip and the gap before it, in pixels at the normal scale.
    static constexpr int kStripWidth = 16;
    static constexpr int kStripGap = 8;

    explicit CColorPaletteUI(QWidget* parent = nullptr);

    // Shows colour (alpha ignored) as the selected one, raising nothing.
    void SetSelectColor(quint32 argb);
    // The selected colour, always opaque.
    quint32 GetSelectColor() const;

    // The palette has no attributes of its own.
    Q_INVOKABLE void SetAttribute(const QString& name, const QString& value);

signals:
    void Notify(const QString& type, qintptr wParam, qintptr lParam);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class Part { None, Field, Strip };
    QRect FieldRect() const;
    QRect StripRect() const;
    void PickAt(const QPoint& point);

    // Hue 0-359, saturation and value 0-255: kept apart so a black or grey colour keeps the hue
    // and saturation the user chose.
    int m_hue = 0;
    int m_saturation = 255;
    int m_value = 255;
    Part m_dragging = Part::None;
    QImage m_field;  // the hue/saturation field at full value, rebuilt on resize
};

}  // namespace vestra::ui
