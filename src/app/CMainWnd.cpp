// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/CMainWnd.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QHideEvent>
#include <QLocale>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QShowEvent>
#include <QThread>
#include <QWindow>

#include "app/DeviceStrip.h"
#include "app/SettingsRouting.h"
#include "app/SettingsWindow.h"
#include "app/UiScale.h"
#include "app/WindowLighting.h"
#include "app/i18n/LanguageSwitch.h"
#include "app/i18n/StoredLanguage.h"
#include "app/pages/CDeviceOptionUI.h"
#include "app/pages/DevicePage.h"
#include "app/pages/FunctionTabs.h"
#include "app/windows/CAboutWnd.h"
#include "app/windows/CSetWnd.h"
#include "app/windows/CSkinFrame.h"
#include "app/windows/MessageQueue.h"
#include "app/windows/SkinBackground.h"
#include "app/windows/SkinNoticeHub.h"
#include "device/model/CHalvorinHS6533Device.h"
#include "device/model/CHalvorinKeyboardDevice.h"
#include "device/model/CHalvorinMouseDevice.h"
#include "device/model/CHalvorinMousePadDevice.h"
#include "platform/DebugLog.h"
#include "platform/Paths.h"
#include "profile/BrokenFile.h"
#include "ui/IndexedName.h"
#include "ui/MenuBuilder.h"
#include "ui/MenuCommand.h"
#include "ui/ResourceIndex.h"
#include "ui/TrayIcon.h"

namespace vestra::app {
namespace {

// Ids of the window's own timers. OnTimer kills each one as soon as it fires, so they act once,
// and Notify passes a timer to OnTimer only when this window sent it.
constexpr int kTimerDpiFit = 1011;
constexpr int kTimerTrayMenu = 1032;
// Both delays are in milliseconds. DpiFit runs 100 ms after Start, and the tray menu is built 10
// ms after the context click, in OnTimer rather than inside the tray handler.
constexpr int kDpiFitDelayMs = 100;
constexpr int kTrayMenuDelayMs = 10;

// Ignores case, so Is("CloseBtn", "closebtn") is true. The device-settings and "key_" names in
// OnClick are compared with == and startsWith, so case matters for them.
bool Is(const QString& name, const char* wanted) {
    return name.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0;
}

// DebugLog::Write and ui::SplitIndexedName take std::string, so Qt text is turned into UTF-8 bytes
// here.
std::string Utf8(const QString& text) {
    return text.toUtf8().toStdString();
}

}  // namespace

// Builds no widgets; Start does. The manager makes each device through MakeDevice, and resources
// is held by reference, so it must outlive the window.
CMainWnd::CMainWnd(const ui::ResourceIndex& resources, hid::HidBackend& backend,
                   audio::AudioConfigLibrary* audio)
    : m_resources(resources), m_audio(audio) {
    setWindowTitle(Paths::kAppName);
    // Inside the class the private base DeviceManagerObserver can be bound, so the manager reports
    // to this window.
    model::DeviceManagerObserver& observer = *this;
    m_manager = std::make_unique<model::DeviceManager>(
        observer, backend, [this](hid::DeviceKind kind, hid::HidBackend& devices) {
            return MakeDevice(kind, devices);
        });
    // No language is applied yet; Start picks one from the stored choice and the system locale.
    m_languages =
        std::make_unique<LanguageSwitch>(resources.SkinFolder(), LanguageList::LoadShipped());
}

CMainWnd::~CMainWnd() {
    // Waits for a notice being reported, which may still hold this window.
    if (m_messages) profile::BrokenFile::SetNotice(nullptr);
    // Skin notices must stop before the members they touch go.
    SkinNoticeHub::Instance().Unregister(this);
    // Device threads are stopped before any page is detached.
    m_manager->Stop();
    // Device workers may still be reporting: detach every page before the devices go, and the
    // devices (with their threads) before the pages.
    if (m_strip) {
        // m_strip is null when Start never got past Create, and then there are no pages to detach.
        for (int i = 0; i < m_strip->Count(); ++i) m_strip->At(i).page->Detach();
    }
    // The devices and their threads are destroyed here, before the base destructor runs.
    m_manager.reset();
}

// The factory the manager calls, with one concrete class per kind.
std::unique_ptr<model::CHalvorinUSBDevice> CMainWnd::MakeDevice(hid::DeviceKind kind,
                                                                hid::HidBackend& backend) {
    switch (kind) {
        case hid::DeviceKind::Keyboard:
            return std::make_unique<model::CHalvorinKeyboardDevice>(backend);
        case hid::DeviceKind::Mouse: {
            auto mouse = std::make_unique<model::CHalvorinMouseDevice>(backend);
            if (const QScreen* screen = QGuiApplication::primaryScreen()) {
                const QSize size = screen->size();
                // The primary screen's size is cut to 16 bits. With no primary screen the mouse
                // gets no size at all.
                mouse->SetScreenSize(static_cast<uint16_t>(size.width()),
                                     static_cast<uint16_t>(size.height()));
            }
            return mouse;
        }
        case hid::DeviceKind::MousePad:
            return std::make_unique<model::CHalvorinMousePadDevice>(backend);
        case hid::DeviceKind::Headset:
            // m_audio may be null, and the headset then has no audio half.
            return std::make_unique<model::CHalvorinHS6533Device>(backend, m_audio);
    }
    // Only reached by a kind value outside the enumerators; the manager then gets no device.
    return nullptr;
}

bool CMainWnd::Start() {
    // A second call does nothing. After a failed Create, m_started stays false, so a later call
    // tries again.
    if (m_started) return true;
    if (!Create(m_resources, "XML_MAIN")) return false;
    DebugLog::Write("InitWindow");
    m_strip = new DeviceStrip(*this, m_resources);
    // A layout without the device containers is only logged, and start goes on.
    if (!m_strip->Bind()) {
        DebugLog::Write("main layout lacks the device containers");
    }
    // Leaving the selected tab closes the skin frame and the settings window.
    m_strip->SetSelectedTabLeaving([this] { CloseChildWindows(); });
    // The context and the scale are passed as lambdas, so lighting reads the current language and
    // DPI each time, not the values at start.
    m_lighting = std::make_unique<WindowLighting>(
        *this, *m_manager, *m_strip, [this] { return Context(); }, [this] { return m_dpi; });
    m_lighting->LoadStyles(Paths::DataFolder() / profile::AudioStyles::kFileName,
                           Paths::ShippedFolder("DefaultData") / profile::AudioStyles::kFileName);
    m_strip->SetSyncOffered([this](bool offered) { m_lighting->SetSyncOffered(offered); });
    // A tab that is shown while no other tab is visible gets true as its third argument.
    connect(m_strip, &DeviceStrip::LinkStateChanged, this, [this](int index, bool shown) {
        if (shown) {
            m_strip->ShowTab(index, true, m_strip->VisibleCount() == 0);
        } else {
            m_strip->HideTab(index);
        }
    });

    SkinNoticeHub::Instance().Register(this);
    // The saved skin is applied before the icon, tray and pages are made.
    if (std::optional<SkinChangedParam> skin = RestoreSkin()) OnSkinChanged(*skin);

    // One icon from the skin folder serves both the window and the tray.
    const QIcon icon(m_resources.SkinFolder() + "/common/logo.png");
    setWindowIcon(icon);
    m_tray = new ui::TrayIcon(this);
    m_tray->Create(icon, Paths::kAppName);

    // Damaged data files are found by whichever thread reads them, device workers included.
    m_messages = new MessageQueue(Context(), this);
    // This can run on any thread. The text is copied into a QString and queued to this window's
    // thread, so QueueMessage and the message queue are only touched there. The destructor clears
    // the hook.
    profile::BrokenFile::SetNotice([this](const std::string& text) {
        QMetaObject::invokeMethod(
            this,
            [this, detail = QString::fromStdString(text)] {
                QueueMessage("damaged_file_text", "A data file was damaged: %1", detail);
            },
            Qt::QueuedConnection);
    });

    // "windowinit": language, the pages every window has, the device threads.
    SwitchLanguage(InitialLanguage(m_languages->List(), m_languages->Store(), QLocale::system()));
    // The devices present at start get their UI here. BuildDeviceUi skips a device that already
    // has an entry, so a later OnDeviceAdded for the same device adds no second tab.
    m_manager->CreateInitialDevices();
    for (model::CHalvorinUSBDevice* device : m_manager->Devices()) BuildDeviceUi(*device);
    m_strip->UpdateNoDeviceNotice();
    ShowLightOwnerText();
    // Worker threads only signal that events are waiting. ProcessEvents runs queued on this
    // thread, which is why the observer callbacks run on the window's thread.
    m_manager->SetEventsQueuedCallback([this] {
        QMetaObject::invokeMethod(
            this, [this] { m_manager->ProcessEvents(); }, Qt::QueuedConnection);
    });
    // The window stays hidden until OnFirstPassDone decides whether to show it.
    hide();
    // Started only after the events callback is set, so no event can be queued with nobody told.
    m_manager->Start();
    // The first DpiFit comes 100 ms later through OnTimer.
    SetTimer(this, kTimerDpiFit, kDpiFitDelayMs);
    m_started = true;
    return true;
}

void CMainWnd::BuildDeviceUi(model::CHalvorinUSBDevice& device) {
    // At most one entry per device. A null entry from CreateDeviceUi leaves the device without a
    // tab.
    if (m_strip->IndexOf(device) >= 0) return;
    const DeviceStrip::Entry* entry = m_strip->CreateDeviceUi(device);
    if (!entry) return;
    entry->tab->SetLanguage(&m_languages->Language());
    entry->power->SetLanguage(&m_languages->Language());
    entry->page->SetLanguage(&m_languages->Language());
    // Panels read the DPI through a lambda, so they see later changes.
    entry->page->BuildPanels(PanelContext{Context(), this, [this] { return m_dpi; }});
    BindNotifications(entry->page);
    connect(entry->page, &DevicePage::LightStateChanged, this, &CMainWnd::DeviceLightChanged);
    connect(entry->page, &DevicePage::PowerStatusShown, this, &CMainWnd::DevicesChanged);
    connect(entry->page, &DevicePage::SaveFailed, this, [this](const QString& failure) {
        QueueMessage("profile_not_saved_text",
                     "The profile could not be saved, so the change was not sent to the device: %1",
                     failure);
    });
    // The tab shows the kind's name in the current language.
    if (QWidget* name = FindSubControlByName(entry->tab, "device_select_name"))
        name->setProperty("textid", entry->tab->IconPrefix() + "_device_name_text");
    // A new tab, page and power part built after a DPI change would otherwise stay at normal size.
    // At m_dpi 144 the factor is 144 / 96 = 1.5.
    for (QWidget* part : {static_cast<QWidget*>(entry->tab), static_cast<QWidget*>(entry->page),
                          static_cast<QWidget*>(entry->power)}) {
        m_languages->ApplyTo(part);
        ScaleWidgetSizes(part, double(m_dpi) / kDpiNormal);
    }
    // Fills the new page from the device's current state.
    device.RefreshPanels();
}

// --- Devices coming and going. ---

void CMainWnd::OnFirstPassDone() {
    m_firstPassDone = true;
    // Starting in the tray only refreshes the "no device" notice; FirstPassDone is emitted in both
    // cases.
    if (m_startInTray) {
        m_strip->UpdateNoDeviceNotice();
        DebugLog::Write("started in the tray");
    } else {
        RestoreAndRaise();
    }
    emit FirstPassDone();
}

void CMainWnd::OnDeviceAdded(model::CHalvorinUSBDevice& device) {
    switch (device.Kind()) {
        case hid::DeviceKind::Keyboard:
            DebugLog::Write("添加一个键盘设备");
            break;
        case hid::DeviceKind::Mouse:
            DebugLog::Write("添加一个鼠标设备");
            break;
        case hid::DeviceKind::MousePad:
            DebugLog::Write("添加一个鼠标垫设备");
            break;
        case hid::DeviceKind::Headset:
            break;
    }
    // The device learns right away whether its pictures can be seen, as TellPictureShown would
    // tell it.
    device.SetPictureShown(isVisible() && !isMinimized());
    BuildDeviceUi(device);
}

void CMainWnd::OnDeviceAttached(model::CHalvorinUSBDevice& device, protocol::Link /*link*/) {
    const int index = m_strip->IndexOf(device);
    // Devices without a tab are ignored.
    if (index < 0) return;
    m_strip->At(index).tab->StartConnect();
    // Before the first pass, OnFirstPassDone decides whether to show the window. After it, any
    // attached device brings the window up, even from the tray.
    if (m_firstPassDone) RestoreAndRaise();
    emit DevicesChanged();
}

// Removal only logs and emits; the tab is left to OnHideTab and LinkStateChanged.
void CMainWnd::OnDeviceRemoved(model::CHalvorinUSBDevice& device) {
    if (device.Kind() == hid::DeviceKind::Mouse) DebugLog::Write("鼠标设备丢失");
    if (device.Kind() == hid::DeviceKind::Keyboard) DebugLog::Write("键盘设备丢失");
    emit DevicesChanged();
}

void CMainWnd::OnLinkChanged(model::CHalvorinUSBDevice& device, protocol::Link link) {
    emit DevicesChanged();
    const int index = m_strip->IndexOf(device);
    if (index < 0) return;
    // On the Receiver link the tab polls every kLinkPollMs; any other link starts the connect
    // display.
    if (link == protocol::Link::Receiver) {
        m_strip->At(index).tab->StartLinkPoll(model::DeviceManager::kLinkPollMs);
    } else {
        m_strip->At(index).tab->StartConnect();
    }
}

void CMainWnd::OnShowTab(model::CHalvorinUSBDevice& device) {
    m_strip->ShowTab(m_strip->IndexOf(device), true, m_strip->VisibleCount() == 0);
    emit DevicesChanged();
}

void CMainWnd::OnHideTab(model::CHalvorinUSBDevice& device) {
    m_strip->HideTab(m_strip->IndexOf(device));
    emit DevicesChanged();
}

// --- Window behaviour. ---

int CMainWnd::ChooseDpi(const QSize& monitor) {
    // For example, 1920×1080 gives 144, 1600×900 gives 96 because 900 is not above 960, and
    // 1500×1000 gives 96 because the width must be above 1500.
    return monitor.width() > 1500 && monitor.height() > 960 ? kDpiLarge : kDpiNormal;
}

void CMainWnd::DpiFit() {
    // Resizing and centring may change visibility, so the state from before is put back at the
    // end.
    const bool wasVisible = isVisible();
    // Before the native window exists, the primary screen is used, and with no screen at all the
    // normal scale.
    const QScreen* screen =
        windowHandle() ? windowHandle()->screen() : QGuiApplication::primaryScreen();
    const int dpi = screen ? ChooseDpi(screen->geometry().size()) : kDpiNormal;
    // Language, style sheet and widget sizes are rescaled only when the DPI really changes. Size
    // and position are reset every time.
    if (dpi != m_dpi) {
        m_dpi = dpi;
        m_languages->SetDpi(m_dpi);
        m_languages->ApplyTo(this);
        // Text, paddings and radii of the skin grow with the window.
        if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance())) {
            // The unscaled sheet is taken once, so each rescale starts from it: going 96→144→96
            // scales it by 1.5 and then by 1.0, never 1.5×⅔.
            if (m_baseStyleSheet.isNull()) m_baseStyleSheet = application->styleSheet();
            application->setStyleSheet(
                ScaleStyleSheet(m_baseStyleSheet, double(m_dpi) / kDpiNormal));
        }
        ScaleWidgetSizes(this, double(m_dpi) / kDpiNormal);
    }
    // At 144 this gives 1000·144/96 = 1500 by 640·144/96 = 960.
    resize(kWidth * m_dpi / kDpiNormal, kHeight * m_dpi / kDpiNormal);
    CenterWindow();
    setVisible(wasVisible);
}

void CMainWnd::RestoreAndRaise() {
    m_strip->UpdateNoDeviceNotice();
    // show() alone leaves a minimised window minimised.
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
}

void CMainWnd::HideToTray() {
    // Child windows are closed before the main window goes away.
    CloseChildWindows();
    // Without a tray (some desktops have none) a hidden window could only come back by starting
    // the program again: it goes to the task bar instead.
    if (m_tray && m_tray->IsShown()) {
        hide();
    } else {
        showMinimized();
    }
}

void CMainWnd::ToggleFromTray() {
    m_strip->UpdateNoDeviceNotice();
    CloseChildWindows();
    // A minimised window counts as hidden, so a click restores it instead of hiding it.
    if (isVisible() && !isMinimized()) {
        hide();
        return;
    }
    // Scale, size and centring are recomputed before each show.
    DpiFit();
    RestoreAndRaise();
}

void CMainWnd::CloseChildWindows() {
    // m_skinFrame is a QPointer, so it turns null once the frame is deleted.
    if (m_skinFrame) m_skinFrame->close();
    if (CSetWnd* settings = CSetWnd::OpenWindow()) settings->close();
}

void CMainWnd::closeEvent(QCloseEvent* event) {
    // Closing the window keeps the program in the tray; "exit" in the tray menu ends it.
    event->ignore();
    HideToTray();
}

void CMainWnd::showEvent(QShowEvent* event) {
    ui::WindowBase::showEvent(event);
    // Logged on the first show only.
    if (!m_shownOnce) DebugLog::Write("main window shown");
    m_shownOnce = true;
    TellPictureShown();
}

void CMainWnd::hideEvent(QHideEvent* event) {
    ui::WindowBase::hideEvent(event);
    TellPictureShown();
}

void CMainWnd::changeEvent(QEvent* event) {
    ui::WindowBase::changeEvent(event);
    // Activation and window-state changes reach the devices through the same calls as show, hide
    // and the pointer.
    if (event->type() == QEvent::ActivationChange) TellWindowActive(isActiveWindow());
    if (event->type() == QEvent::WindowStateChange) TellPictureShown();
}

void CMainWnd::TellPictureShown() {
    // In the tray or on the task bar nobody sees the pictures: their effects wait.
    const bool shown = isVisible() && !isMinimized();
    for (model::CHalvorinUSBDevice* device : m_manager->Devices()) device->SetPictureShown(shown);
}

void CMainWnd::enterEvent(QEnterEvent* event) {
    ui::WindowBase::enterEvent(event);
    DebugLog::Write("鼠标移入");
    // The pointer entering counts as active even when the window has no focus.
    TellWindowActive(true);
}

void CMainWnd::leaveEvent(QEvent* event) {
    ui::WindowBase::leaveEvent(event);
    DebugLog::Write("鼠标移出");
    TellWindowActive(false);
}

void CMainWnd::TellWindowActive(bool active) {
    for (model::CHalvorinUSBDevice* device : m_manager->Devices()) {
        // Headsets are skipped.
        if (device->Kind() != hid::DeviceKind::Headset) device->SetWindowActive(active);
    }
}

void CMainWnd::SwitchLanguage(int index) {
    // When Apply fails, nothing is reapplied or refreshed.
    if (!m_languages->Apply(index, m_dpi)) return;
    m_languages->ApplyTo(this);
    ShowLightOwnerText();
    // Texts the pages make from device state (mode names, key functions) follow the language.
    for (model::CHalvorinUSBDevice* device : m_manager->Devices()) device->RefreshPanels();
}

void CMainWnd::ShowLightOwnerText() {
    auto* button = qobject_cast<QAbstractButton*>(FindControl("control_light_status"));
    // A skin without this button simply shows no owner text.
    if (!button) return;
    const QString id = m_lightOwner ? "light_control_on_text" : "light_control_off_text";
    button->setText(
        ui::TextOr(&m_languages->Language(), id, m_lightOwner ? "控制灯光" : "不控制灯光"));
    button->setProperty("textid", id);
    button->setProperty("checked_state", m_lightOwner);
}

void CMainWnd::SetLightOwner(bool owner) {
    // There is no check for an unchanged value: every call tells all devices and emits again.
    m_lightOwner = owner;
    ShowLightOwnerText();
    for (model::CHalvorinUSBDevice* device : m_manager->Devices())
        device->SetHostLightControl(owner);
    emit LightOwnerChanged(owner);
}

void CMainWnd::ToggleLightOwner() {
    SetLightOwner(!m_lightOwner);
}

void CMainWnd::OnSkinChanged(const SkinChangedParam& param) {
    // A skin with no "root" control gets no skin applied.
    if (QWidget* root = FindControl("root")) ApplySkin(root, param, m_resources.SkinFolder());
}

WindowContext CMainWnd::Context() const {
    // Holds pointers to the window's resources and its current language, so it is valid only while
    // the window lives.
    return WindowContext{&m_resources, &m_languages->Language()};
}

void CMainWnd::QueueMessage(const QString& id, const char* english, const QString& detail) {
    const QString text = ui::TextOr(&m_languages->Language(), id, QString::fromUtf8(english));
    // A language file whose text lost its placeholder still shows which file and why.
    m_messages->Post(text.contains("%1") ? text.arg(detail) : text + ' ' + detail, m_dpi);
}

void CMainWnd::OpenSkinFrame() {
    // Only one skin frame at a time. It is anchored at skinbtn, or at the window when the skin
    // lacks that button.
    if (m_skinFrame) return;
    QWidget* anchor = FindControl("skinbtn");
    m_skinFrame = CSkinFrame::Open(Context(), anchor ? anchor : this);
}

void CMainWnd::OpenDesktopSettings(const QString& page) {
    // The desktop's own keyboard or mouse settings, whichever desktop provides them.
    const QList<QStringList> commands = {
        {"gnome-control-center", page},
        {"systemsettings", page == "mouse" ? "kcm_mouse" : "kcm_keyboard"},
        {"xfce4-" + page + "-settings"},
    };
    // The first command that starts wins. For "mouse" that is gnome-control-center mouse, then
    // systemsettings kcm_mouse, then xfce4-mouse-settings.
    for (const QStringList& command : commands) {
        if (QProcess::startDetached(command.first(), command.mid(1))) return;
    }
    DebugLog::Write("no desktop settings program for the " + Utf8(page));
}

// --- Routing. ---

void CMainWnd::Notify(const ui::Notification& notification) {
    // A notification without a sender gets an empty name, which matches no button.
    const QString name = notification.sender ? notification.sender->objectName() : QString();
    using ui::NotifyType;
    const NotifyType type = notification.type;
    // Timers fire too often to be logged.
    if (type != NotifyType::Timer) DebugLog::Write(Utf8(notification.typeName + " " + name));
    // What the user changes may be a device's profile; timers, the pointer and a slider still
    // moving change nothing of it.
    if (type != NotifyType::Timer && type != NotifyType::MouseEnter &&
        type != NotifyType::MouseLeave && type != NotifyType::MoveValueChanged &&
        type != NotifyType::SetFocus) {
        emit DevicesChanged();
    }
    // A click goes to OnClick and is then routed to the current device as well.
    if (type == NotifyType::Timer) {
        if (notification.sender == this) OnTimer(static_cast<int>(notification.wParam));
    } else if (type == NotifyType::Click) {
        OnClick(notification, name);
    } else if (type == NotifyType::SelectChanged) {
        OnSelectChanged(notification, name);
    }
    if (type == NotifyType::SelectChanged || type == NotifyType::ValueChanged ||
        type == NotifyType::KillFocus || type == NotifyType::ItemSelect ||
        type == NotifyType::Click) {
        // With no current device, the setting is routed nowhere.
        if (model::CHalvorinUSBDevice* device = m_strip->CurrentDevice())
            RouteDeviceSetting(*device, notification);
    }
    // The current device's panels: the window's own timers are not theirs.
    if (type == NotifyType::Timer && notification.sender == this) return;
    // When lighting handles a notification, the panels do not see it.
    if (m_lighting && m_lighting->Notify(notification)) return;
    if (const int current = m_strip->CurrentIndex(); current >= 0)
        m_strip->At(current).page->RouteToPanels(notification);
}

void CMainWnd::OnClick(const ui::Notification& /*notification*/, const QString& name) {
    if (Is(name, "closebtn")) {
        HideToTray();
    } else if (Is(name, "nodevice_ok_btn")) {
        hide();
    } else if (Is(name, "minbtn")) {
        showMinimized();
    } else if (Is(name, "maxbtn")) {
        showMaximized();
    } else if (Is(name, "restorebtn")) {
        showNormal();
    } else if (Is(name, "skinbtn")) {
        OpenSkinFrame();
    } else if (Is(name, "setbtn")) {
        OpenSettingsWindow(*this, Context(), SettingsPlacement::BesideButton);
    } else if (Is(name, "control_light_status")) {
        ToggleLightOwner();
    } else if (Is(name, "device_select_prev")) {
        m_strip->SelectNeighbour(-1);
    } else if (Is(name, "device_select_next")) {
        m_strip->SelectNeighbour(1);
    } else if (name == "windowdeviceset_0" || name == "windowdeviceset_1") {
        // windowdeviceset_0 opens the keyboard settings, windowdeviceset_1 the mouse settings.
        OpenDesktopSettings(name.endsWith('0') ? "keyboard" : "mouse");
    } else if (name.startsWith("key_") && name.count('_') == 1) {
        // "key_" with no number names key 0.
        const std::optional<ui::IndexedName> key = ui::SplitIndexedName(Utf8(name));
        // A name that SplitIndexedName cannot split selects key 0.
        const int index = key ? key->index : 0;
        // Without a current device the click selects nothing.
        if (const int current = m_strip->CurrentIndex(); current >= 0) {
            m_strip->At(current).device->SelectKey(index);
            m_strip->At(current).page->ShowSelectedKey(index);
        }
    }
}

void CMainWnd::OnSelectChanged(const ui::Notification& notification, const QString& name) {
    if (notification.wParam == 0) return;  // only the option that became checked
    if (name == "device_select") {
        // The tab is found by the control that sent the notice; an unknown sender is ignored.
        const int index = m_strip->IndexOfTabHolding(notification.sender);
        if (index >= 0) m_strip->OnTabSelected(m_strip->At(index).tab);
        return;
    }
    // A name that is neither the device selector nor a function tab changes nothing here.
    if (const std::optional<model::FunctionPage> page = FunctionPageOfTab(name)) {
        if (model::CHalvorinUSBDevice* device = m_strip->CurrentDevice())
            device->ShowFunctionPage(*page);
        return;
    }
}

void CMainWnd::OnTimer(int id) {
    // Killed before handling, so each timer acts once per SetTimer.
    KillTimer(this, id);
    if (id == kTimerDpiFit) {
        DpiFit();
        update();
    } else if (id == kTimerTrayMenu) {
        QString error;
        // The menu is built fresh on each right click, from menu.xml in the current language. On
        // failure the error is logged and no menu appears.
        QMenu* menu = ui::MenuBuilder::Build(m_resources.Resolve("menu.xml"), this, &error,
                                             &m_languages->Language());
        if (!menu) {
            DebugLog::Write("tray menu: " + Utf8(error));
            return;
        }
        // The menu deletes itself once closed, so menus from repeated clicks do not pile up.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(QCursor::pos());
    }
}

void CMainWnd::OnMenuCommand(const ui::MenuCommand& command) {
    if (command.name == "exit") {
        CloseChildWindows();
        // exit, not quit: quit first asks every window to close, and this one only hides.
        QCoreApplication::exit(0);
    } else if (command.name == "about_menu") {
        CAboutWnd::ShowAbout(Context(), this);
    } else if (command.name == "setwnd_menu") {
        OpenSettingsWindow(*this, Context(), SettingsPlacement::Centred);
    } else if (const int current = m_strip->CurrentIndex(); current >= 0) {
        // The menus of the panels (the macro actions) go to the current device's panels.
        m_strip->At(current).page->RouteMenuCommand(command.name);
    }
}

void CMainWnd::OnTrayEvent(QSystemTrayIcon::ActivationReason reason) {
    // A left click toggles the window, and the context click opens the menu by timer; other
    // activation reasons are ignored.
    if (reason == QSystemTrayIcon::Trigger) {
        ToggleFromTray();
    } else if (reason == QSystemTrayIcon::Context) {
        SetTimer(this, kTimerTrayMenu, kTrayMenuDelayMs);
    }
}

}  // namespace vestra::app
