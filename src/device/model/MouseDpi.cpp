// SPDX-License-Identifier: GPL-2.0-or-later
#include "device/model/MouseDpi.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace vestra::model {

DpiScale DpiScale::FromInfo(const protocol::DeviceInfo& info) {
    // The scale starts from the struct defaults, so a block whose step is 0 keeps the step of 50.
    DpiScale scale;
    scale.sensor = info.SensorCode();
    // A step of 0 would divide by zero; such a block is taken at the ordinary step.
    if (info.DpiStep() != 0) scale.step = info.DpiStep();
    scale.minimum = info.MinDpi();
    scale.sliderMax = info.MaxDpi();
    return scale;
}

uint16_t SliderToDpi(int position) {
    position = std::max(position, 0);
    // Position 0 gives 50, 199 gives 10000, 200 also gives 10000 (100 × 200 − 10000), and 290
    // gives 19000.
    const int dpi = position < kFineSliderPositions ? 50 * position + 50 : 100 * position - 10000;
    // Positions whose DPI would pass 65535 are capped there, not wrapped.
    return static_cast<uint16_t>(std::min(dpi, int{UINT16_MAX}));
}

int DpiToSlider(uint16_t value, const DpiScale& scale) {
    int position;
    if (value <= kFineDpiLimit) {
        // With minimum 50 and step 50, a value of 1600 gives (1600 − 50) / 50 = 31, and any value
        // below the minimum gives 0.
        position = value < scale.minimum ? 0 : (value - scale.minimum) / scale.step;
    } else {
        // Above 10000 the step is 100, counted on from position 200; for example, 12000 gives 20 +
        // 200 = 220.
        position = (value - kFineDpiLimit) / 100 + kFineSliderPositions;
    }
    // Both branches are never negative, so only the upper bound needs clamping.
    return std::min(position, int{scale.sliderMax});
}

std::string StageEditText(uint16_t value, const DpiScale& scale) {
    if (!scale.StepIndexSensor()) return std::to_string(value);
    // With step 50 and minimum 50, index 10 gives 550, while index 60 gives 50 × 48 + 12 × 200 +
    // 50 = 4850.
    const int dpi = value <= kStepIndexFineSteps
                        ? value * scale.step + scale.minimum
                        : scale.step * kStepIndexFineSteps +
                              (value - kStepIndexFineSteps) * kStepIndexCoarseStep + scale.minimum;
    return std::to_string(dpi);
}

uint16_t ParseStageEdit(std::string_view text, const DpiScale& scale) {
    // Leading decimal digits, as the edit's own number conversion reads them.
    size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    int64_t value = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
        // The accumulated value is capped at INT32_MAX on each digit, so a long run of digits
        // cannot overflow before the clamp.
        value = std::min<int64_t>(value * 10 + (text[at] - '0'), INT32_MAX);
    }
    // The upper bound is max(minimum, 19000), which keeps it at or above the lower bound, so the
    // clamp stays well-defined when the minimum exceeds 19000.
    value = std::clamp<int64_t>(value, scale.minimum, std::max(scale.minimum, kMouseEditMaxDpi));
    if (scale.StepIndexSensor()) {
        // The inverse of StageEditText, so that the edit shows the DPI that was typed (rounded
        // down to the scale).
        const int64_t fineDpi = int64_t{scale.step} * kStepIndexFineSteps;
        if (value - scale.minimum <= fineDpi) {
            // With step 50 and minimum 50, typing 4850 passes the fine range of 2400, so the next
            // line gives (4850 − 50 − 2400) / 200 + 48 = 60, which StageEditText shows again as
            // 4850.
            return static_cast<uint16_t>((value - scale.minimum) / scale.step);
        }
        return static_cast<uint16_t>((value - scale.minimum - fineDpi) / kStepIndexCoarseStep +
                                     kStepIndexFineSteps);
    }
    const int64_t unit = value <= kFineDpiLimit ? 50 : 100;
    // The value is rounded down to its unit, so 1234 becomes 1200 and 12345 becomes 12300.
    return static_cast<uint16_t>(value / unit * unit);
}

int PollingOption(int index) {
    // Indexes outside 0-4 fall back to 0, and SensorHeightItem below does the same for 0-2.
    return index >= 0 && index < kMousePollingOptions ? index : 0;
}

int SensorHeightItem(int index) {
    return index >= 0 && index < kMouseSensorHeightItems ? index : 0;
}

bool CanDisableStage(std::span<const profile::DpiStage> stages, int selected, int n) {
    // The selected stage can never be switched off, even when it is already disabled.
    if (n == selected) return false;
    int enabled = 0;
    // Only the first four stages are counted, however long the span is.
    for (int i = 0; i < kMouseStageCount && i < static_cast<int>(stages.size()); ++i) {
        if (stages[i].active != 0) ++enabled;
    }
    const bool isEnabled = n >= 0 && n < static_cast<int>(stages.size()) && stages[n].active != 0;
    // A stage that is already off, or an n outside the span, may always be unchecked; with active
    // {1, 0, 0, 0}, selected 2 and n 0, the count of 1 refuses it.
    return !isEnabled || enabled > 1;
}

}  // namespace vestra::model
