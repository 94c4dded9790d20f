// SPDX-License-Identifier: GPL-2.0-or-later
#include "device/model/MouseSettings.h"

#include <algorithm>

#include "device/protocol/ByteOrder.h"

namespace vestra::model {

// Builds the block from a value-initialised record, so every byte not set below goes out as zero.
// That includes unused stage entries, and the correction fields when no preset is selected.
protocol::MouseSettingsBlock EncodeMouseSettings(const MouseSettingsSource& source,
                                                 const MouseSettingsFrame& frame,
                                                 const ModeTable& modes) {
    protocol::MouseSettingsBlock block{};
    block.zero0 = frame.byte0;
    const profile::LightInfoRecord& light = source.light;
    // Indexes of 10 and above fall back to index 0 before the mode table lookup, so a light mode
    // of 12 is sent with the code the table keeps for index 0.
    const uint8_t effect = light.mode >= kMouseDeviceEffects ? 0 : light.mode;
    block.modeCode = modes.CodeOfIndex(effect);
    block.brightness = light.brightness;
    block.speedCode = protocol::SpeedToWire(light.speed);
    block.direction = light.direction;
    block.multiColor = light.multiColor;
    block.red = light.red;
    block.green = light.green;
    block.blue = light.blue;
    // Narrowed to a byte: only the low eight bits reach the device, so a polling index of 260
    // would be sent as 4.
    block.pollingIndex = static_cast<uint8_t>(source.pollingIndex);
    block.selectedStage = static_cast<uint8_t>(source.selectedStage);
    block.sensorHeight = source.sensorHeight;
    // At most kMouseDpiStageCount stages are copied; extra profile stages are dropped and absent
    // ones keep their zeroed entries.
    const size_t stages = std::min(source.stages.size(), protocol::kMouseDpiStageCount);
    for (size_t i = 0; i < stages; ++i) {
        const profile::DpiStage& stage = source.stages[i];
        protocol::MouseDpiStage& out = block.stages[i];
        out.active = stage.active;
        out.xy = stage.xy;
        // Little-endian on the wire: a DPI of 1600 (0x0640) is stored as 0x40 then 0x06.
        protocol::StoreLe16(out.dpiX, stage.DpiX());
        protocol::StoreLe16(out.dpiY, stage.DpiY());
        out.red = stage.colorRed;
        out.green = stage.colorGreen;
        out.blue = stage.colorBlue;
    }
    block.one50 = frame.byte50;
    protocol::StoreLe16(block.screenWidth, frame.screenWidth);
    protocol::StoreLe16(block.screenHeight, frame.screenHeight);
    // The first selected correction preset is the one in use.
    const auto selected =
        std::find_if(source.corrections.begin(), source.corrections.end(),
                     [](const profile::CorrectPreset& preset) { return preset.select != 0; });
    if (selected != source.corrections.end()) {
        block.correctMinSq = selected->minSq;
        block.correctPixThresh = selected->pixThresh;
    }
    return block;
}

DecodedMouseSettings DecodeMouseSettings(const protocol::MouseSettingsBlock& block,
                                         const ModeTable& modes) {
    DecodedMouseSettings decoded;
    // The mode code goes back through the table and the speed through the block's own Speed(),
    // undoing the encode path. Direction and stages keep the record's defaults.
    decoded.light.mode = modes.IndexOfCode(block.modeCode);
    decoded.light.brightness = block.brightness;
    decoded.light.speed = block.Speed();
    decoded.light.multiColor = block.multiColor;
    decoded.light.red = block.red;
    decoded.light.green = block.green;
    decoded.light.blue = block.blue;
    decoded.pollingIndex = block.pollingIndex;
    decoded.selectedStage = block.selectedStage;
    decoded.sensorHeight = block.sensorHeight;
    return decoded;
}

}  // namespace vestra::model
