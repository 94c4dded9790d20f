// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/pages/DevicePage.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <map>

#include "app/pages/CDeviceProfileUI.h"
#include "app/pages/CKeySetControlUI.h"
#include "app/pages/CLightControlUI.h"
#include "app/pages/CMacroControlUI.h"
#include "app/pages/CMagicControlUI.h"
#include "app/pages/CMpDevicePowerUI.h"
#include "app/pages/CShootControlUI.h"
#include "app/pages/CVoice6533ControlUI.h"
#include "app/pages/DevicePicture.h"
#include "app/pages/FunctionTabs.h"
#include "app/pages/MousePageControls.h"
#include "app/pages/PictureBuilder.h"
#include "device/model/CHalvorinHS6533Device.h"
#include "device/model/CHalvorinKeyboardDevice.h"
#include "device/model/CHalvorinMouseDevice.h"
#include "device/model/CHalvorinUSBDevice.h"
#include "device/model/CKeyMappedDevice.h"
#include "device/model/MouseDpi.h"
#include "platform/DebugLog.h"
#include "ui/IndexedName.h"
#include "ui/Language.h"
#include "ui/LayoutLoader.h"
#include "ui/controls/CDeviceKeyButtonUI.h"
#include "ui/controls/CSelectPanelUI.h"

namespace vestra::app {
namespace {

using ui::CDeviceKeyButtonUI;

// Every light starts white at full brightness until the first colour frame arrives.
constexpr quint32 kWhiteTint = 0xFFFFFF;
constexpr int kFullBrightness = 255;
// Properties of a function tab button: the pages of the two tab controls it shows.
constexpr char kFunctionPageProperty[] = "functionpage";
// Property giving the page of "device_key_function_switch" that a tab shows; tabs without it leave
// that stack as it is.
constexpr char kKeyFunctionPageProperty[] = "keyfunctionpage";
constexpr int kKeyboardPollingOptions = 4;
constexpr int kRepeatDelayChoices = 4;
// Repeat-delay choice d shows (d + 1) × 250 ms: choice 0 reads "250ms", choice 3 reads "1000ms".
constexpr int kRepeatDelayStepMs = 250;
// At most four DPI rows are shown, however many stages the mouse reports.
constexpr int kDpiStages = 4;

// Object name of the key picture panel for each device kind. Any other value gives an empty name,
// and Create then falls back to the first CSelectPanelUI in the layout.
QString SelectPanelName(hid::DeviceKind kind) {
    switch (kind) {
        case hid::DeviceKind::Keyboard:
            return "device_key_light";
        case hid::DeviceKind::Mouse:
            return "mouse_device_key_light";
        case hid::DeviceKind::MousePad:
            return "mousepad_device_key_light";
        case hid::DeviceKind::Headset:
            return "hs6533_device_key_light";
    }
    return {};
}

template <typename Control>
Control* Find(QWidget* root, const QString& name) {
    // A null root yields null, so lookups on a page whose layout failed just find nothing.
    return root ? root->findChild<Control*>(name) : nullptr;
}

// Sets a control from the device state without raising its notifications: the main window
// would take them for the user's edits and write them back to the device.
void SetChecked(QWidget* root, const QString& name, bool checked) {
    if (auto* button = Find<QAbstractButton>(root, name)) {
        const QSignalBlocker block(button);
        button->setChecked(checked);
    }
}

void SetSliderValue(QWidget* root, const QString& name, int value) {
    if (auto* slider = Find<QAbstractSlider>(root, name)) {
        const QSignalBlocker block(slider);
        slider->setValue(value);
    }
}

// One option of a numbered family checked: the chosen one, or option 0 when it is out of range.
void CheckOneOf(QWidget* root, const QString& prefix, int count, int chosen) {
    // An out-of-range choice checks option 0: chosen 7 with count 4 checks "prefix0" and unchecks
    // the other three.
    if (chosen < 0 || chosen >= count) chosen = 0;
    for (int i = 0; i < count; ++i) SetChecked(root, prefix + QString::number(i), i == chosen);
}

bool IsDefaultAssignment(const profile::KeyAssignmentPair& key) {
    // The raw code bytes are compared; equal bytes mean the key still has its factory assignment.
    return std::memcmp(key.current.code, key.defaults.code, sizeof key.current.code) == 0;
}

}  // namespace

DevicePage::DevicePage(model::CHalvorinUSBDevice& device, QWidget* parent)
    : QWidget(parent), m_device(device) {
    // Single-shot timer used by ApplyColoursWhenDue to wait out the rest of a frame interval. It
    // is precise so the wait is not rounded to a coarser tick.
    m_colourTimer.setSingleShot(true);
    m_colourTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_colourTimer, &QTimer::timeout, this, &DevicePage::ApplyColoursWhenDue);
}

DevicePage::~DevicePage() {
    // Detaching in the destructor keeps the device from calling into a page that no longer exists.
    Detach();
}

void DevicePage::Detach() {
    // The view is released only after a successful Create attached it.
    if (m_attached) m_device.AttachView(nullptr);
    m_attached = false;
}

template <typename Work>
void DevicePage::OnPageThread(Work work) {
    // Device callbacks can arrive on other threads. Work runs at once only on the page's own
    // thread; otherwise it is queued there, so widgets are touched from one thread only.
    if (QThread::currentThread() == thread()) {
        work();
    } else {
        // Queued calls whose receiver is gone are dropped by Qt.
        QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
    }
}

bool DevicePage::Create(const ui::ResourceIndex& resources, const QString& layoutId) {
    // On failure m_error holds the reason, and the page stays unattached with no select panel or
    // buttons.
    m_content = ui::LoadLayoutInto(this, resources, layoutId, m_error);
    if (!m_content) return false;
    m_selectPanel = Find<QWidget>(m_content, SelectPanelName(m_device.Kind()));
    if (!m_selectPanel) m_selectPanel = m_content->findChild<ui::CSelectPanelUI*>();
    if (m_selectPanel) {
        // Without a select panel there is no picture and no bound buttons: both button lists stay
        // empty, so KeyButton and LightButton return null.
        m_picture = BuildDevicePicture(m_device.Kind(), m_selectPanel);
        BindButtons(m_selectPanel);
    }
    ConnectFunctionTabs();
    // Attaching comes after the buttons are bound and the tabs connected, so the device's first
    // calls into the page find them in place.
    m_device.AttachView(this);
    m_attached = true;
    return true;
}

void DevicePage::BuildPanels(const PanelContext& context) {
    // Each panel fills the placeholder its kind's layout keeps for it.
    if (auto panel = CDeviceProfileUI::Create(
            m_device, Find<QWidget>(m_content, CDeviceProfileUI::kPlaceholder), context)) {
        m_panels.push_back(std::move(panel));
    }
    if (model::CHalvorinMouseDevice* mouse = m_device.AsMouse()) {
        // Panel order matters: RouteToPanels and RouteMenuCommand stop at the first panel that
        // takes a notification.
        m_panels.push_back(std::make_unique<CShootControlUI>(
            *mouse, Find<QWidget>(m_content, "ShootControlItem"), context));
        m_panels.push_back(std::make_unique<MousePageControls>(*mouse, m_content));
    }
    if (auto* headset = m_device.AsHeadset()) {
        // The audio half comes up with the page, once per headset.
        headset->AudioInit();
        m_panels.push_back(std::make_unique<CVoice6533ControlUI>(
            *headset, Find<QWidget>(m_content, "Voice6533ControlItem"), context));
        m_panels.push_back(std::make_unique<CMagicControlUI>(
            *headset, Find<QWidget>(m_content, "MagicControlItem"), context));
        // The virtual 7.1 page is its layout alone.
        context.LoadLayout(Find<QWidget>(m_content, "VirtualControlItem"),
                           "XML/CustomControlXML/VirtualSet.xml", "virtual 7.1 page");
    }
    if (QWidget* placeholder = Find<QWidget>(m_content, "LightControlItem")) {
        auto light = std::make_unique<CLightControlUI>(*this, placeholder, context);
        // A lighting panel that reports an error is logged and dropped here instead of being
        // routed to.
        if (light->Error().isEmpty()) {
            m_panels.push_back(std::move(light));
        } else {
            DebugLog::Write("lighting panel not built: " + light->Error().toStdString());
        }
    }
    auto* keyMapped = m_device.AsKeyMapped();
    CKeySetControlUI* keySet = nullptr;
    // The key-set and macro panels need both their placeholder and a key-mapped device.
    if (QWidget* host = Find<QWidget>(m_content, "KeySetControlItem"); host && keyMapped) {
        auto panel = std::make_unique<CKeySetControlUI>(context, *keyMapped, host);
        keySet = panel.get();
        // keySet points into m_panels, which owns the panel from here on, so the lambda's raw
        // pointer refers to a panel the page keeps.
        connect(this, &DevicePage::SelectedKeyShown, this,
                [keySet](int key) { keySet->ShowKey(key); });
        m_panels.push_back(std::move(panel));
    }
    if (QWidget* host = Find<QWidget>(m_content, "MacroControlItem"); host && keyMapped) {
        auto panel = std::make_unique<CMacroControlUI>(context, *keyMapped, host);
        // A change to the macro library makes the key-set panel reload its macro list, but only
        // when that panel was built.
        if (keySet) panel->SetLibraryChanged([keySet] { keySet->ReloadMacros(); });
        m_panels.push_back(std::move(panel));
    }
}

bool DevicePage::RouteMenuCommand(const QString& name) {
    // The first panel that accepts the command ends the search, in the order BuildPanels added
    // them.
    for (const std::unique_ptr<PagePanel>& panel : m_panels) {
        if (panel->OnMenuCommand(name)) return true;
    }
    return false;
}

bool DevicePage::RouteToPanels(const ui::Notification& notification) {
    for (const std::unique_ptr<PagePanel>& panel : m_panels) {
        if (panel->Notify(notification)) return true;
    }
    return false;
}

void DevicePage::BindButtons(QWidget* panel) {
    // Negative counts become zero. Each slot stays null until a button with that index is found,
    // so gaps in the layout leave null entries.
    m_keyButtons.assign(static_cast<size_t>(std::max(0, m_device.KeyButtonCount())), nullptr);
    m_lightButtons.assign(static_cast<size_t>(std::max(0, m_device.LightButtonCount())), nullptr);
    const bool mouse = m_device.Kind() == hid::DeviceKind::Mouse;
    std::map<int, CDeviceKeyButtonUI*> mouseLeds;
    CDeviceKeyButtonUI* logo = nullptr;

    for (CDeviceKeyButtonUI* button :
         panel->findChildren<CDeviceKeyButtonUI*>(QString(), Qt::FindDirectChildrenOnly)) {
        const std::string name = button->objectName().toStdString();
        // Key buttons are bound by object name and light buttons by their "userdata" property,
        // each checked against its own count.
        if (auto n = ui::BoundButtonIndex(name, "key_", KeyButtonCount()))
            m_keyButtons[*n] = button;
        const std::string userData = button->property("userdata").toString().toStdString();
        if (auto n = ui::BoundButtonIndex(userData, "light_", LightButtonCount())) {
            m_lightButtons[*n] = button;
        }
        if (mouse) {
            // The mouse's LEDs are named rather than numbered by user data.
            const std::optional<ui::IndexedName> led = ui::SplitIndexedName(name);
            // The map orders LEDs by index and keeps the last button for a repeated index. Gaps
            // close up: light_0_0 and light_0_2 become lights 0 and 1.
            if (led && led->prefix == "light_0_" && led->index >= 0) mouseLeds[led->index] = button;
            if (name == "logo") logo = button;
        }
    }
    if (mouse) {
        // On a mouse the lights bound by userdata are discarded: the list becomes the named LEDs
        // in index order, then the logo last, so the light count follows the layout.
        m_lightButtons.clear();
        for (const auto& [index, led] : mouseLeds) m_lightButtons.push_back(led);
        if (logo) m_lightButtons.push_back(logo);
        if (model::CHalvorinMouseDevice* mouseDevice = m_device.AsMouse()) {
            // The device learns how many preview lights the picture has, so its colour frames can
            // match the list.
            mouseDevice->SetPreviewLightCount(m_lightButtons.size());
        }
    }
    for (CDeviceKeyButtonUI* light : m_lightButtons) {
        if (light) light->SetLightTint(kWhiteTint, kFullBrightness, ui::TintSwitch::kOn);
    }
}

CDeviceKeyButtonUI* DevicePage::KeyButton(int n) const {
    // Out-of-range indices give null, not an out-of-bounds read.
    return n >= 0 && n < KeyButtonCount() ? m_keyButtons[n] : nullptr;
}

CDeviceKeyButtonUI* DevicePage::LightButton(int n) const {
    return n >= 0 && n < LightButtonCount() ? m_lightButtons[n] : nullptr;
}

QWidget* DevicePage::IconControl() const {
    return m_selectPanel;
}

QString DevicePage::Text(const QString& id, const char* english) const {
    return ui::TextOr(m_language, id, QString::fromUtf8(english));
}

void DevicePage::ConnectFunctionTabs() {
    for (QAbstractButton* tab : m_content->findChildren<QAbstractButton*>()) {
        if (!tab->property(kFunctionPageProperty).isValid()) continue;
        // Toggled fires both for the tab losing its check and for the one gaining it; only the
        // newly checked tab switches pages.
        connect(tab, &QAbstractButton::toggled, this, [this, tab](bool checked) {
            if (checked) ShowPagesOfTab(*tab);
        });
    }
}

void DevicePage::ShowPagesOfTab(const QAbstractButton& tab) {
    // Where a tab's page lies is the layout's own knowledge: each tab names the pages of the
    // two tab controls it shows.
    const QVariant page = tab.property(kFunctionPageProperty);
    const QVariant keyPage = tab.property(kKeyFunctionPageProperty);
    auto* functions = Find<QStackedWidget>(m_content, "device_function_switch");
    auto* keyFunctions = Find<QStackedWidget>(m_content, "device_key_function_switch");
    // A tab missing either property leaves that stack's page unchanged.
    if (functions && page.isValid()) functions->setCurrentIndex(page.toInt());
    if (keyFunctions && keyPage.isValid()) keyFunctions->setCurrentIndex(keyPage.toInt());
}

void DevicePage::ShowFunctionPage(model::FunctionPage page) {
    // Device code may call this from another thread, so the work is moved onto the page's thread.
    OnPageThread([this, page] {
        for (const FunctionTab& tab : kFunctionTabs) {
            if (tab.page != page) continue;
            auto* button = Find<QAbstractButton>(m_content, tab.name);
            // Tabs not on the page, or without the page property, are skipped.
            if (!button || !button->property(kFunctionPageProperty).isValid()) continue;
            ShowPagesOfTab(*button);
            // The pages were just shown directly; blocking keeps toggled from running
            // ShowPagesOfTab a second time.
            const QSignalBlocker block(button);
            button->setChecked(true);
        }
    });
}

void DevicePage::ShowKeyColours(std::span<const protocol::KeyColour> colours) {
    {
        // The lighting thread writes the pending frame while the page thread swaps it out, so both
        // sides take this lock.
        std::lock_guard lock(m_colourLock);
        m_pendingColours.assign(colours.begin(), colours.end());
    }
    // On the page's own thread the frame is painted at once, without the throttle.
    if (QThread::currentThread() == thread()) {
        ApplyPendingColours();
        return;
    }
    // One queued call at a time: a busy page skips to the newest frame instead of falling
    // behind the lighting thread.
    // A page nobody sees keeps the frame for when it is shown, without waking its thread.
    if (!m_shown) return;
    // exchange returns the old flag: true means a call is already queued or waiting on the timer,
    // so this frame only replaces the pending colours.
    if (m_coloursPosted.exchange(true)) return;
    QMetaObject::invokeMethod(
        this, [this] { ApplyColoursWhenDue(); }, Qt::QueuedConnection);
}

void DevicePage::ApplyColoursWhenDue() {
    // Effects step up to 60 times a second; the picture follows at most every kColourFrameMs,
    // which looks the same and costs a fraction of the painting.
    // A page nobody sees keeps the newest frame for when it is shown.
    if (!isVisible()) {
        // Clearing the flag lets the next frame queue again. Meanwhile showEvent paints the kept
        // frame itself.
        m_coloursPosted = false;
        return;
    }
    // The wait is the rest of the frame interval since the last paint: 20 ms after it, the wait is
    // kColourFrameMs − 20. The first frame, with the clock not yet started, waits 0.
    const qint64 wait = m_sinceColours.isValid() ? kColourFrameMs - m_sinceColours.elapsed() : 0;
    if (wait > 0) {
        // The timer calls this function again. m_coloursPosted stays true meanwhile, so newer
        // frames wait behind it instead of queuing more calls.
        m_colourTimer.start(static_cast<int>(wait));
        return;
    }
    m_coloursPosted = false;
    ApplyPendingColours();
    m_sinceColours.start();
}

void DevicePage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_shown = true;
    // The frame kept while the page was hidden is painted as soon as it shows.
    ApplyPendingColours();
}

void DevicePage::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_shown = false;
}

void DevicePage::ApplyPendingColours() {
    {
        std::lock_guard lock(m_colourLock);
        // Swapped and emptied, both buffers keep their room: frames allocate nothing.
        m_shownColours.swap(m_pendingColours);
        m_pendingColours.clear();
    }
    const std::vector<protocol::KeyColour>& colours = m_shownColours;
    // Colours beyond the number of lights, or lights beyond the frame, are left alone.
    const size_t count = std::min(colours.size(), m_lightButtons.size());
    // The lights drawn by the picture repaint together: one rectangle round the changed ones
    // costs the window's repaint machinery far less than a hundred small ones.
    QRect changedOnPicture;
    for (size_t i = 0; i < count; ++i) {
        CDeviceKeyButtonUI* light = m_lightButtons[i];
        if (!light) continue;
        const quint32 tint = model::CHalvorinUSBDevice::ButtonTint(colours[i]);
        // Steady effects send the same frame again and again; only changed lights repaint.
        if (light->LightTint() == tint && light->LightAlpha() == colours[i].brightness &&
            light->LightTintSwitch() == ui::TintSwitch::kOn) {
            continue;
        }
        light->SetLightTint(tint, colours[i].brightness, ui::TintSwitch::kOn);
        if (m_picture && light->IsDrawnOnPicture()) {
            // The changed lights drawn on the picture build up one bounding rectangle; other
            // lights repaint themselves one by one.
            changedOnPicture |= light->geometry();
        } else {
            light->Repaint();
        }
    }
    // RepaintKeys is reached only when some light drawn on the picture changed, which required
    // m_picture to be set.
    if (!changedOnPicture.isEmpty()) m_picture->RepaintKeys(changedOnPicture);
}

void DevicePage::ShowPowerStatus(const protocol::PowerStatus& status) {
    OnPageThread([this, status] {
        // Without a power display the status is not drawn, but the signal below is still emitted.
        if (m_powerDisplay) m_powerDisplay->SetPowerStatus(status.Bytes().data(), sizeof status);
        emit PowerStatusShown(status.windowParam);
    });
}

void DevicePage::ShowSelectedKey(int key) {
    OnPageThread([this, key] { emit SelectedKeyShown(key); });
}

void DevicePage::ShowSaveFailure(const std::string& failure) {
    // The text is converted before queuing and captured by value, so it outlives the caller's
    // string.
    OnPageThread([this, text = QString::fromStdString(failure)] { emit SaveFailed(text); });
}

void DevicePage::OnLightStateChanged() {
    OnPageThread([this] { emit LightStateChanged(); });
}

void DevicePage::ScheduleSettingsRead(int delayMs) {
    OnPageThread([this, delayMs] {
        // Negative delays become 0. The timer is tied to the page, so Qt drops it if the page is
        // destroyed first.
        QTimer::singleShot(std::max(0, delayMs), this,
                           [this] { m_device.ReadSettingsFromDevice(); });
    });
}

void DevicePage::RefreshPanels() {
    OnPageThread([this] {
        // A page whose layout failed has nothing to refresh.
        if (!m_content) return;
        RefreshLightModeName();
        if (m_device.Kind() == hid::DeviceKind::Keyboard) RefreshKeyboard();
        if (m_device.Kind() == hid::DeviceKind::Mouse) RefreshMouse();
        // Panels refresh after the page's own controls.
        for (const std::unique_ptr<PagePanel>& panel : m_panels) panel->Refresh();
    });
}

void DevicePage::RefreshLightModeName() {
    auto* label = Find<QLabel>(m_content, "light_mode_name_label");
    if (!label) return;
    const std::vector<std::string>& names = m_device.Modes().Names();
    const size_t mode = m_device.LightInfo().mode;
    // A mode index beyond the name list leaves the label empty.
    label->setText(mode < names.size() ? QString::fromStdString(names[mode]) : QString());
}

void DevicePage::RefreshKeyboard() {
    model::CHalvorinKeyboardDevice* keyboard = m_device.AsKeyboard();
    if (!keyboard) return;
    const profile::KeyboardSystemSettings system = keyboard->SystemSettings();
    CheckOneOf(m_content, "polling_rate_option_", kKeyboardPollingOptions, system.pollingRate);
    SetChecked(m_content, "winlockflag_option", system.winFlag != 0);
    SetChecked(m_content, "wflag_option", system.wFlag != 0);
    SetChecked(m_content, "6flag_option", system.key6Flag != 0);
    SetSliderValue(m_content, "repeat_rate_slider", system.repeat);

    int delay = system.repeatDelay;
    // The same clamp as CheckOneOf keeps the label in step with the checked option: a stored delay
    // of 9 checks option 0 and reads "250ms".
    if (delay < 0 || delay >= kRepeatDelayChoices) delay = 0;
    CheckOneOf(m_content, "repeat_delay_check_", kRepeatDelayChoices, delay);
    if (auto* label = Find<QLabel>(m_content, "repeat_delay_time_label1")) {
        label->setText(Text("Repeat_Delay_Time", "Repeat delay: ") +
                       QString::number(kRepeatDelayStepMs * (delay + 1)) + "ms");
    }
    if (auto* edit = Find<QLineEdit>(m_content, "repeat_input_richedit")) {
        // Clearing the test edit with signals blocked keeps the page from treating it as typing.
        const QSignalBlocker block(edit);
        edit->clear();
        edit->setPlaceholderText(Text("Repeat_input_text", "Hold a key here to try the repeat"));
    }

    // Keys whose assignment differs from the factory one carry the key-set mark.
    const std::vector<profile::KeyAssignmentPair>& keys = keyboard->KeyList();
    for (size_t n = 0; n < keys.size() && n < m_keyButtons.size(); ++n) {
        // The mark is hidden for keys still on their factory assignment and shown for changed
        // ones.
        if (m_keyButtons[n]) m_keyButtons[n]->SetKeySetHidden(IsDefaultAssignment(keys[n]));
    }
}

void DevicePage::RefreshMouse() {
    model::CHalvorinMouseDevice* mouse = m_device.AsMouse();
    if (!mouse) return;
    const model::DpiScale scale = mouse->Scale();
    const std::vector<profile::DpiStage> stages = mouse->Stages();
    const int selected = mouse->SelectedStage();
    // A mouse reporting fewer than four stages leaves the remaining rows as they were.
    for (int n = 0; n < kDpiStages && n < static_cast<int>(stages.size()); ++n) {
        const profile::DpiStage& stage = stages[n];
        const QString suffix = QString::number(n);
        if (auto* slider = Find<QAbstractSlider>(m_content, "DPI_slider_" + suffix)) {
            const QSignalBlocker block(slider);
            // The range is set before the value, so the value is not clamped by an older range.
            slider->setRange(0, scale.sliderMax);
            slider->setValue(model::DpiToSlider(stage.DpiX(), scale));
        }
        if (auto* edit = Find<QLineEdit>(m_content, "DPI_edit_" + suffix)) {
            const QSignalBlocker block(edit);
            edit->setText(QString::fromStdString(model::StageEditText(stage.DpiX(), scale)));
        }
        SetChecked(m_content, "DPI_enable_check_" + suffix, stage.active != 0);
        // Only the selected stage is checked; a selected index outside 0–3 checks none.
        SetChecked(m_content, "DPI_select_check_" + suffix, n == selected);
        if (auto* row = Find<QWidget>(m_content, "DPI_layout_" + suffix)) {
            // An inactive stage's row is disabled, but its enable check above still shows the
            // state.
            row->setEnabled(stage.active != 0);
        }
        if (auto* swatch = Find<QWidget>(m_content, "DPI_color_option_" + suffix)) {
            swatch->setStyleSheet(QString("background-color: rgb(%1, %2, %3);")
                                      .arg(stage.colorRed)
                                      .arg(stage.colorGreen)
                                      .arg(stage.colorBlue));
        }
    }
    CheckOneOf(m_content, "polling_rate_option_", model::kMousePollingOptions,
               mouse->PollingIndex());
    if (auto* combo = Find<QComboBox>(m_content, "sencer_height_comboselect")) {
        const QSignalBlocker block(combo);
        combo->setCurrentIndex(model::SensorHeightItem(mouse->SensorHeight()));
    }

    const profile::MouseSystemSettings pointer = mouse->PointerSettings();
    SetSliderValue(m_content, "pointer_speed_slider", pointer.mouseSpeed);
    SetSliderValue(m_content, "scroll_speed_slider", pointer.wheelScrollLines);
    SetSliderValue(m_content, "double_click_slider", pointer.doubleClickTime);
    SetChecked(m_content, "pointer_precision_check", pointer.pointerPrecision != 0);
    SetChecked(m_content, "scrolls_page_check", pointer.scrollPage != 0);

    const std::vector<profile::KeyAssignmentPair>& keys = mouse->KeyList();
    // The same factory-assignment mark as on the keyboard, for the mouse's buttons.
    for (size_t n = 0; n < keys.size() && n < m_keyButtons.size(); ++n) {
        if (m_keyButtons[n]) m_keyButtons[n]->SetKeySetHidden(IsDefaultAssignment(keys[n]));
    }
}

}  // namespace vestra::app
