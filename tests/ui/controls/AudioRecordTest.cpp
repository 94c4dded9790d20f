// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "ControlTestUtil.h"
#include "ui/controls/CAudioRecordUI.h"

namespace vestra::ui {
namespace {

class AudioRecordTest : public test::ControlTest {};

// Columns that hold any black pixel.
int DarkColumns(const QImage& image) {
    // The break counts each column at most once, however many black pixels it holds.
    int columns = 0;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixel(x, y) == qRgb(0, 0, 0)) {
                ++columns;
                break;
            }
        }
    }
    return columns;
}

// Before any SetSamples call, sample i reads i for indexes 0 to 255, and index 256 reads 0.
TEST_F(AudioRecordTest, StartsWithARampOverTheFirstSamples) {
    CAudioRecordUI graph;
    EXPECT_EQ(graph.Sample(0), 0);
    EXPECT_EQ(graph.Sample(255), 255);
    EXPECT_EQ(graph.Sample(256), 0);
}

// With every sample at full scale, bars sit on every second pixel column, so a width of 301 gives
// 151 bars. A width of 1200 would give 600, but the count stops at 500.
TEST_F(AudioRecordTest, BarsAreTwoPixelsApartUpToOnePerSample) {
    CAudioRecordUI graph;
    graph.SetSamples(
        std::vector<std::int32_t>(CAudioRecordUI::kSampleCount, CAudioRecordUI::kFullScale));
    for (const auto& [width, bars] : {std::pair{300, 150}, {301, 151}, {1, 1}, {1200, 500}}) {
        graph.resize(width, 40);
        EXPECT_EQ(graph.BarCount(), bars) << width;
        EXPECT_EQ(DarkColumns(test::Render(graph)), bars) << width;
    }
}

// With a height of 64 and 8192 as a full bar: 4096 draws 32 px, and 127 scales to about 0.99 px
// and draws none. A negative sample draws nothing, and 1 << 30 is clipped to the full 64.
TEST_F(AudioRecordTest, BarHeightScalesWithTheSampleAndStaysInside) {
    CAudioRecordUI graph;
    graph.resize(10, 64);
    // Full scale, half, below the first pixel, negative, above full scale.
    graph.SetSamples(std::vector<std::int32_t>{8192, 4096, 127, -5000, 1 << 30});
    const QImage image = test::Render(graph);
    auto barHeight = [&](int bar) {
        int height = 0;
        // Bar n is drawn in column 2n, and each black pixel in that column adds 1 to the height.
        for (int y = 0; y < image.height(); ++y) height += image.pixel(2 * bar, y) == qRgb(0, 0, 0);
        return height;
    };
    EXPECT_EQ(barHeight(0), 64);
    EXPECT_EQ(barHeight(1), 32);
    EXPECT_EQ(barHeight(2), 0);
    EXPECT_EQ(barHeight(3), 0);
    EXPECT_EQ(barHeight(4), 64);
    EXPECT_EQ(image.pixel(1, 0), qRgb(255, 255, 255)) << "gaps stay white";
    EXPECT_EQ(image.pixel(2, 0), qRgb(255, 255, 255)) << "half bar rises from the bottom";
}

}  // namespace
}  // namespace vestra::ui
