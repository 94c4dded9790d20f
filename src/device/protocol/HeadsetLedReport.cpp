// SPDX-License-Identifier: GPL-2.0-or-later
#include "device/protocol/HeadsetLedReport.h"

#include <algorithm>

namespace vestra::protocol {
namespace {

// Every colour register is written once to each bank, and both banks receive the same values.
constexpr uint8_t kBanks[] = {0x22, 0x44};
constexpr uint8_t kLowerRegister[] = {0xAA, 0xAB, 0xAC};  // red, green, blue of LEDs 0-6
constexpr uint8_t kUpperOffset = 3;                       // 0xAD-0xAF: LEDs 7-12
// LEDs 0-6 use the lower register and LEDs 7-12, six of them, use the upper one.
constexpr int kLowerLeds = 7;

// Colour index 0 selects red, 1 selects green and any other value blue. The chosen component is
// then scaled by the LED's brightness.
uint8_t Component(const KeyColour& led, int colour) {
    const uint8_t value = colour == 0 ? led.red : colour == 1 ? led.green : led.blue;
    return HeadsetLedValue(value, led.brightness);
}

}  // namespace

uint8_t HeadsetLedValue(uint8_t component, uint8_t brightness) {
    // For example, 255 * 255 >> 8 = 254 is capped to 247, and 128 * 128 >> 8 = 64 passes
    // unchanged.
    return static_cast<uint8_t>(std::min<int>((component * brightness) >> 8, kHeadsetLedMax));
}

std::array<HeadsetLedReport, kHeadsetLedReports> BuildHeadsetLedReports(
    std::span<const KeyColour> leds) {
    std::array<HeadsetLedReport, kHeadsetLedReports> reports{};
    size_t next = 0;
    // 3 colours × 2 banks × 2 halves fill exactly the 12 reports, with next running 0-11.
    for (int colour = 0; colour < 3; ++colour) {
        for (uint8_t bank : kBanks) {
            for (bool upper : {false, true}) {
                HeadsetLedReport& report = reports[next++];
                report.bank = bank;
                // For example, green in the upper half gives 0xAB + 3 = 0xAE.
                report.reg =
                    static_cast<uint8_t>(kLowerRegister[colour] + (upper ? kUpperOffset : 0));
                const int first = upper ? kLowerLeds : 0;
                const int count = upper ? kHeadsetLedCount - kLowerLeds : kLowerLeds;
                for (int i = 0; i < count; ++i) {
                    const size_t led = static_cast<size_t>(first + i);
                    // LEDs beyond the end of leds keep the zero of the value-initialised report.
                    // values[6] of an upper report is also always zero.
                    if (led < leds.size()) report.values[i] = Component(leds[led], colour);
                }
            }
        }
    }
    return reports;
}

bool SendHeadsetLeds(hid::HidInterface& hid, std::span<const KeyColour> leds) {
    bool sent = true;
    for (const HeadsetLedReport& report : BuildHeadsetLedReports(leds)) {
        // The &= keeps sending the remaining reports after a failure while still reporting it.
        sent &= hid.SetOutputReport(reinterpret_cast<const uint8_t*>(&report), sizeof report);
    }
    return sent;
}

}  // namespace vestra::protocol
