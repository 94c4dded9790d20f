// SPDX-License-Identifier: GPL-2.0-or-later
// A device page's stand-in while a command from the bus runs on the device: everything reaches
// the page except the requests to draw every panel again, which the command link makes once,
// after the command's reply has gone.
#pragma once

#include "device/model/DeviceView.h"

namespace vestra::app {

class CommandView : public model::DeviceView {
public:
    // page (not owned) must outlive this view.
    explicit CommandView(model::DeviceView& page) : m_page(page) {}

    // Dropped: the whole page is drawn again after the command.
    void RefreshPanels() override {}
    void ScheduleSettingsRead(int delayMs) override { m_page.ScheduleSettingsRead(delayMs); }
    void ShowFunctionPage(model::FunctionPage page) override { m_page.ShowFunctionPage(page); }
    void ShowKeyColours(std::span<const protocol::KeyColour> colours) override {
        m_page.ShowKeyColours(colours);
    }
    void ShowPowerStatus(const protocol::PowerStatus& status) override {
        m_page.ShowPowerStatus(status);
    }
    void ShowSelectedKey(int key) override { m_page.ShowSelectedKey(key); }
    void ShowSaveFailure(const std::string& failure) override { m_page.ShowSaveFailure(failure); }

private:
    model::DeviceView& m_page;
};

}  // namespace vestra::app
