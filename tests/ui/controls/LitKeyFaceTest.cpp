// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <QPainter>
#include <cstdlib>

#include "ControlTestUtil.h"
#include "ui/controls/LitKeyFace.h"

namespace vestra::ui {
namespace {

class LitKeyFaceTest : public test::ControlTest {
protected:
    static QImage Layer(QColor fill, QRect area) {
        QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.fillRect(area, fill);
        return image;
    }

    // The same layers laid by the painter, as the key draws itself.
    static QImage Painted(const QImage& backdrop, QRgb colour, int alpha) {
        QImage out = backdrop.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QImage light(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
        light.fill(colour);
        {
            QPainter tint(&light);
            tint.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            tint.drawImage(0, 0, m_mask);
        }
        QPainter painter(&out);
        painter.drawImage(0, 0, m_base);
        painter.setOpacity(alpha / 255.0);
        painter.drawImage(0, 0, light);
        painter.setOpacity(1);
        painter.drawImage(0, 0, m_top);
        return out;
    }

    static constexpr int kSize = 16;
    // A cap with see-through corners, a half-transparent light over most of it with a full rim,
    // and a legend: a solid bar and a faint one.
    static inline const QImage m_base = Layer(QColor(0x23, 0x27, 0x30), QRect(2, 2, 12, 12));
    static inline const QImage m_mask = [] {
        QImage mask = Layer(QColor(255, 255, 255, 140), QRect(3, 3, 10, 10));
        QPainter(&mask).fillRect(QRect(3, 3, 10, 1), Qt::white);
        return mask;
    }();
    static inline const QImage m_top = [] {
        QImage top = Layer(QColor(0xe6, 0xe8, 0xee), QRect(5, 6, 6, 2));
        QPainter(&top).fillRect(QRect(5, 9, 6, 2), QColor(0, 0, 0, 90));
        return top;
    }();
};

TEST_F(LitKeyFaceTest, DrawsWhatThePainterDrawsInAnyColour) {
    QImage backdrop(kSize, kSize, QImage::Format_RGB32);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) backdrop.setPixel(x, y, qRgb(16 * x, 200 - 8 * y, 90));
    }
    // One face for every case: a new alpha prepares it again.
    LitKeyFace face;
    face.Build(backdrop, m_base, m_mask, m_top);
    struct Case {
        QRgb colour;
        int alpha;
    };
    for (const Case& c : {Case{qRgb(255, 255, 255), 255}, Case{qRgb(255, 0, 0), 255},
                          Case{qRgb(0, 255, 0), 200}, Case{qRgb(0x20, 0xc0, 0xff), 128},
                          Case{qRgb(0, 0, 0), 255}, Case{qRgb(255, 255, 255), 0}}) {
        // Drawn into a larger frame, off its corner: the rest of the frame stays as it was.
        QImage frame(kSize + 4, kSize + 4, QImage::Format_RGB32);
        frame.fill(qRgb(1, 2, 3));
        face.Draw(frame, QPoint(2, 3), c.colour, c.alpha);
        const QImage expected = Painted(backdrop, c.colour, c.alpha);
        int worst = 0;
        for (int y = 0; y < frame.height(); ++y) {
            for (int x = 0; x < frame.width(); ++x) {
                const QRgb got = frame.pixel(x, y);
                const QPoint inFace(x - 2, y - 3);
                const QRgb want = QRect(0, 0, kSize, kSize).contains(inFace)
                                      ? expected.pixel(inFace)
                                      : qRgb(1, 2, 3);
                ASSERT_EQ(qAlpha(got), 255);
                worst = std::max({worst, std::abs(qRed(got) - qRed(want)),
                                  std::abs(qGreen(got) - qGreen(want)),
                                  std::abs(qBlue(got) - qBlue(want))});
            }
        }
        // Rounding alone: a carry between channels or a lost layer is off by far more.
        EXPECT_LE(worst, 3) << std::hex << c.colour << " alpha " << std::dec << c.alpha;
    }
}

TEST_F(LitKeyFaceTest, ClipsToTheFrame) {
    QImage backdrop(kSize, kSize, QImage::Format_RGB32);
    backdrop.fill(qRgb(10, 20, 30));
    LitKeyFace face;
    face.Build(backdrop, m_base, m_mask, m_top);
    QImage whole(kSize, kSize, QImage::Format_RGB32);
    face.Draw(whole, QPoint(0, 0), qRgb(255, 0, 0), 255);

    QImage frame(8, 8, QImage::Format_RGB32);
    frame.fill(qRgb(1, 2, 3));
    face.Draw(frame, QPoint(-4, -4), qRgb(255, 0, 0), 255);  // the face's middle over the frame
    EXPECT_EQ(frame, whole.copy(4, 4, 8, 8));
    const QImage before = frame.copy();
    face.Draw(frame, QPoint(8, 0), qRgb(0, 255, 0), 255);  // wholly outside
    face.Draw(frame, QPoint(0, -kSize), qRgb(0, 255, 0), 255);
    EXPECT_EQ(frame, before);
}

}  // namespace
}  // namespace vestra::ui
