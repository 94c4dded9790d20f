// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/pages/CDeviceOptionUI.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QIcon>
#include <QLabel>
#include <QTimer>

#include "device/model/CHalvorinUSBDevice.h"
#include "hid/DeviceKind.h"
#include "platform/DebugLog.h"
#include "ui/Language.h"
#include "ui/LayoutLoader.h"
#include "ui/ResourceIndex.h"

namespace vestra::app {
namespace {

// The wait from StartConnect to OnConnect, and the same wait again after a failed link check.
constexpr int kConnectDelayMs = 500;
// The first icon repaint comes almost at once after connecting or showing.
constexpr int kFirstIconRefreshMs = 5;
// The icon only needs to follow state changes a person can see; a 5 ms period woke the UI thread
// 200 times a second for nothing.
constexpr int kIconRefreshCableMs = 250;
// In receiver mode the icon is repainted half as often as over the cable.
constexpr int kIconRefreshReceiverMs = 500;
// The battery is first read shortly after connecting or showing.
constexpr int kFirstPowerPollMs = 50;
// The battery period while the tab can be seen.
constexpr int kPowerPollMs = 5000;
// Out of sight the battery is still read, for the other programs that show it, but seldom.
constexpr int kHiddenPowerPollMs = 60000;
// The wait before the first link check after a receiver connects; later checks use kLinkRetryMs.
constexpr int kLinkPollMs = 2000;

// One single-shot timer is made per id here. StartTimer, KillTimer and the other timer methods
// ignore any other id.
constexpr int kTimerIds[] = {
    CDeviceOptionUI::kTimerIconRefresh,  CDeviceOptionUI::kTimerConnect,
    CDeviceOptionUI::kTimerReadSettings, CDeviceOptionUI::kTimerReserved1,
    CDeviceOptionUI::kTimerReserved2,    CDeviceOptionUI::kTimerPower,
    CDeviceOptionUI::kTimerLinkPoll,
};

// The icon files and name text of a kind share this prefix.
QString IconPrefixFor(hid::DeviceKind kind, int subType, const QString& current) {
    // The prefix picks both the icon files and the tooltip text id in ApplyIcons.
    switch (kind) {
        case hid::DeviceKind::Keyboard:
            return "kb";
        case hid::DeviceKind::Mouse:
            return "ms";
        case hid::DeviceKind::MousePad:
            // A pad of an unknown build keeps whatever icon it had.
            if (subType == 0) return "hard_mp";
            if (subType == 1) return "soft_mp";
            return current;
        case hid::DeviceKind::Headset:
            return "hd";
    }
    // A kind not listed above gets "unknow", the same prefix the constructor starts with.
    return "unknow";
}

// The tooltip used when the language has no text for the prefix.
const char* EnglishKindName(const QString& prefix) {
    if (prefix == "kb") return "Keyboard";
    if (prefix == "ms") return "Mouse";
    if (prefix == "hard_mp" || prefix == "soft_mp") return "Mouse pad";
    if (prefix == "hd") return "Headset";
    if (prefix == "hub") return "Hub";
    return "Unknown device";
}

}  // namespace

// The timers are children of this widget, so they go with it. Being single-shot, each handler
// starts its timer again when it wants another run.
CDeviceOptionUI::CDeviceOptionUI(QWidget* parent) : QWidget(parent), m_iconPrefix("unknow") {
    for (int id : kTimerIds) {
        auto* timer = new QTimer(this);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this, id] { OnTimer(id); });
        m_timers[id] = timer;
    }
}

CDeviceOptionUI::~CDeviceOptionUI() = default;

bool CDeviceOptionUI::Create(const ui::ResourceIndex& resources, const QString& layoutId) {
    // On failure the loader fills m_error and none of the controls below are looked up.
    if (!ui::LoadLayoutInto(this, resources, layoutId, m_error)) return false;
    m_skinFolder = resources.SkinFolder();
    // Any of the three controls may be absent from the layout; every later use checks for null.
    m_synchroSelect = findChild<QAbstractButton*>("synchro_device_select");
    m_select = findChild<QAbstractButton*>("device_select");
    m_name = findChild<QLabel*>("device_select_name");
    ApplyIcons();
    return true;
}

void CDeviceOptionUI::SetKind(hid::DeviceKind kind, int subType) {
    m_kind = kind;
    m_subType = subType;
    // The current prefix is passed in so that a pad of an unknown build keeps the icon it had.
    m_iconPrefix = IconPrefixFor(kind, subType, m_iconPrefix);
    ApplyIcons();
}

void CDeviceOptionUI::ApplyIcons() {
    if (!m_select) return;
    const bool synchro = IsSynchro();
    // For example, prefix "ms" with the mark set gives
    // "common/device_ico/ms_device_synchro_normal.png" and "..._selected.png".
    const QString base =
        "common/device_ico/" + m_iconPrefix + (synchro ? "_device_synchro_" : "_device_");
    const QString normal = base + "normal.png";
    const QString selected = base + "selected.png";
    m_select->setProperty("normalimage", normal);
    m_select->setProperty("selectedimage", selected);
    m_select->setProperty("disabledimage", normal);

    // The checked state shows the selected picture and the unchecked state the normal one; the
    // disabled state reuses the normal picture.
    QIcon icon;
    const QPixmap normalPicture = ui::SkinPixmap(m_skinFolder, normal);
    const QPixmap selectedPicture = ui::SkinPixmap(m_skinFolder, selected);
    icon.addPixmap(normalPicture, QIcon::Normal, QIcon::Off);
    icon.addPixmap(selectedPicture, QIcon::Normal, QIcon::On);
    icon.addPixmap(selectedPicture, QIcon::Active, QIcon::On);
    icon.addPixmap(normalPicture, QIcon::Disabled, QIcon::Off);
    m_select->setIcon(icon);

    // For example, "ms" looks up "ms_device_name_text" and falls back to "Mouse".
    const QString nameId = m_iconPrefix + "_device_name_text";
    m_select->setProperty("tooltipid", nameId);
    m_select->setToolTip(
        ui::TextOr(m_language, nameId, QString::fromUtf8(EnglishKindName(m_iconPrefix))));
}

void CDeviceOptionUI::SetSynchroVisible(bool shown) {
    if (m_synchroSelect) m_synchroSelect->setVisible(shown);
    ApplyIcons();
}

// Re-applying the icons switches to or from the synchro variant that matches the new mark.
void CDeviceOptionUI::SetSynchro(bool on) {
    if (m_synchroSelect) m_synchroSelect->setChecked(on);
    ApplyIcons();
}

bool CDeviceOptionUI::IsSynchro() const {
    // Without the checkbox a tab is never marked.
    return m_synchroSelect && m_synchroSelect->isChecked();
}

bool CDeviceOptionUI::IsSelectedTab() const {
    return m_select && m_select->isChecked();
}

void CDeviceOptionUI::SelectTab(bool on) {
    if (m_select) m_select->setChecked(on);
}

void CDeviceOptionUI::BindTab(const QString& name, int index) {
    m_tabName = name;
    m_tabIndex = index;
}

// Gives -1 and an empty name while the tab has no select button, even after BindTab.
int CDeviceOptionUI::BoundTabIndex() const {
    return m_select ? m_tabIndex : -1;
}

QString CDeviceOptionUI::BoundTabName() const {
    return m_select ? m_tabName : QString();
}

void CDeviceOptionUI::SetGroup(QButtonGroup* group) {
    if (!m_select || !group) return;
    // The button is made checkable so that QButtonGroup, exclusive by default, keeps one tab
    // checked at a time.
    m_select->setCheckable(true);
    group->addButton(m_select);
}

void CDeviceOptionUI::SetName(const QString& text) {
    if (m_name) m_name->setText(text);
}

void CDeviceOptionUI::SetShown(bool shown) {
    // m_shown records the requested state; isVisible() also depends on the parents.
    m_shown = shown;
    setVisible(shown);
}

void CDeviceOptionUI::SetPowerDisplay(const QString& name, int index) {
    // An empty name keeps the earlier display, and a negative index keeps the earlier index.
    if (name.isEmpty()) return;
    m_powerName = name;
    if (index >= 0) m_powerIndex = index;
}

void CDeviceOptionUI::StartConnect() {
    StartTimer(kTimerConnect, kConnectDelayMs);
}

void CDeviceOptionUI::StartLinkPoll(int ms) {
    // Not started while the channel is closed.
    if (ChannelOpen()) StartTimer(kTimerLinkPoll, ms);
}

void CDeviceOptionUI::StartTimer(int id, int ms) {
    auto found = m_timers.find(id);
    // QTimer::start restarts a timer that is already running; an unknown id is ignored.
    if (found != m_timers.end()) found->second->start(ms);
}

void CDeviceOptionUI::KillTimer(int id) {
    auto found = m_timers.find(id);
    if (found != m_timers.end()) found->second->stop();
}

bool CDeviceOptionUI::IsTimerActive(int id) const {
    auto found = m_timers.find(id);
    return found != m_timers.end() && found->second->isActive();
}

int CDeviceOptionUI::TimerInterval(int id) const {
    auto found = m_timers.find(id);
    // Gives -1 for an id without a timer.
    return found != m_timers.end() ? found->second->interval() : -1;
}

bool CDeviceOptionUI::ReceiverMode() const {
    return m_device && m_device->Channel().IsReceiverMode();
}

bool CDeviceOptionUI::ChannelOpen() const {
    return m_device && m_device->Channel().IsOpen();
}

void CDeviceOptionUI::OnTimer(int id) {
    // Stopped first, so a handler that starts it again gets a fresh run.
    KillTimer(id);
    switch (id) {
        case kTimerIconRefresh:
            OnIconRefresh();
            break;
        case kTimerConnect:
            OnConnect();
            break;
        case kTimerReadSettings:
            if (m_device) m_device->ReadSettingsFromDevice();
            break;
        case kTimerReserved1:
        case kTimerReserved2:
            // Hooks of the device interface that no kind implements.
            break;
        case kTimerPower:
            OnPowerPoll();
            break;
        case kTimerLinkPoll:
            OnLinkPoll();
            break;
        default:
            break;
    }
}

void CDeviceOptionUI::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Restarts the work that pauses while the tab is hidden: icon repaints stop when not visible,
    // and the battery was read only every 60 s.
    if (!m_connected || !ChannelOpen()) return;
    if (!IsTimerActive(kTimerIconRefresh)) StartTimer(kTimerIconRefresh, kFirstIconRefreshMs);
    if (HasPowerDisplay()) StartTimer(kTimerPower, kFirstPowerPollMs);
}

void CDeviceOptionUI::OnIconRefresh() {
    // Only the selected tab repaints its icon control, but the timer keeps running for the others.
    if (m_device && m_iconControl && IsSelectedTab()) {
        m_iconControl->update();
    }
    // Not started again once the channel closes or the tab is hidden; showEvent starts it again.
    if (ChannelOpen() && isVisible()) {
        StartTimer(kTimerIconRefresh,
                   ReceiverMode() ? kIconRefreshReceiverMs : kIconRefreshCableMs);
    }
}

void CDeviceOptionUI::OnConnect() {
    if (!m_device) return;
    const bool receiver = ReceiverMode();
    // A receiver with no link counts the failure (the count wraps at kLinkFailureWrap), hides the
    // tab once and tries again after kLinkRetryMs; OnConnected is not called yet.
    if (receiver && ChannelOpen() && !m_device->IsLinkUp()) {
        m_linkFailures = (m_linkFailures + 1) % kLinkFailureWrap;
        if (m_shown) {
            SetShown(false);
            emit LinkStateChanged(this, false);
        }
        StartTimer(kTimerConnect, kLinkRetryMs);
        return;
    }
    // Over the cable no link state is reported; the device counts as connected at once.
    if (receiver) emit LinkStateChanged(this, true);
    m_device->OnConnected();
    m_connected = true;
    // A successful connect clears the failure count.
    m_linkFailures = 0;
    StartTimer(kTimerIconRefresh, kFirstIconRefreshMs);
    if (HasPowerDisplay() && ChannelOpen()) StartTimer(kTimerPower, kFirstPowerPollMs);
    if (receiver) StartLinkPoll(kLinkPollMs);
}

void CDeviceOptionUI::OnPowerPoll() {
    if (!m_device) return;
    // The battery is read on every run, but the timer starts again only while the tab has a power
    // display.
    m_device->ReadPowerStatus();
    // The battery gives no sign when it changes: it is asked again, often while it can be seen.
    if (HasPowerDisplay()) StartTimer(kTimerPower, isVisible() ? kPowerPollMs : kHiddenPowerPollMs);
}

void CDeviceOptionUI::OnLinkPoll() {
    if (!m_device) return;
    // Over the cable the link poll ends here and is not started again.
    if (!ReceiverMode()) {
        if (ChannelOpen()) DebugLog::Write("2.4gcesvdfherhue  12312423");
        return;
    }
    const bool linkUp = m_device->IsLinkUp();
    // Only changes against m_shown are reported, so a link that stays up or stays down raises
    // nothing.
    if (linkUp && !m_shown) {
        emit LinkStateChanged(this, true);
        // The battery is read at once when the link comes back, without waiting for the power
        // timer.
        if (HasPowerDisplay()) m_device->ReadPowerStatus();
        DebugLog::Write("2.4gcesvdfherhue  12312423 123342341");
    } else if (!linkUp && m_shown) {
        emit LinkStateChanged(this, false);
        DebugLog::Write("2.4gcesvdfherhue");
    }
    // Polls again after kLinkRetryMs as long as the channel stays open.
    if (ChannelOpen()) StartTimer(kTimerLinkPoll, kLinkRetryMs);
}

}  // namespace vestra::app
