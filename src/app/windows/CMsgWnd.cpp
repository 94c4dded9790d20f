// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/windows/CMsgWnd.h"

#include <QLabel>
#include <QPointer>
#include <QVariant>
#include <algorithm>
#include <array>

#include "platform/DebugLog.h"

namespace vestra::app {
namespace {

// SetDpi accepts only these values, 48 to 192 in steps of 24; any other value is logged and
// replaced by kDefaultDpi.
constexpr std::array kSupportedDpis = {48, 72, 96, 120, 144, 168, 192};

// Shows text in label: as given, or as the text of a language id. A literal drops the
// label's text id so that a later language refresh does not overwrite it.
void SetLabelText(QLabel* label, const WindowContext& context, const QString& text, TextKind kind) {
    if (!label) return;
    // Keeping the id in "textid" lets a later ApplyLanguage redo this label in the new language;
    // the id is also passed as the fallback to context.Text.
    if (kind == TextKind::LanguageId) {
        label->setProperty("textid", text);
        label->setText(context.Text(text, text));
    } else {
        label->setProperty("textid", QVariant());
        label->setText(text);
    }
}

}  // namespace

CMsgWnd::CMsgWnd(QWidget* owner) : WindowBase(owner) {
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
}

bool CMsgWnd::Prepare(const WindowContext& context, const QString& title, const QString& text,
                      int dpi, TextKind kind, ButtonMode buttons) {
    if (!context.resources || !Create(*context.resources, "XML_MSG")) return false;
    // The size the layout was built at, taken before SetDpi runs, so each later SetDpi scales from
    // this base and not from an already scaled size: a 400x200 layout at 144 dpi becomes 600x300.
    m_layoutSize = size();
    if (context.language) context.language->ApplyLanguage(this);

    if (!title.isEmpty()) {
        // The title is always shown as a literal, even when kind is LanguageId; only the message
        // text follows kind.
        SetLabelText(qobject_cast<QLabel*>(FindControl("MessageTitle")), context, title,
                     TextKind::Literal);
    }
    if (!text.isEmpty()) {
        SetLabelText(qobject_cast<QLabel*>(FindControl("MessageText")), context, text, kind);
    }
    SetDpi(dpi);

    QWidget* confirm = FindControl("confirm_btn");
    QWidget* cancel = FindControl("cancel_btn");
    // With LayoutDefault neither button is touched; otherwise confirm is shown, and cancel only
    // for ConfirmCancel.
    if (buttons != ButtonMode::LayoutDefault) {
        if (confirm) confirm->setHidden(false);
        if (cancel) cancel->setHidden(buttons != ButtonMode::ConfirmCancel);
    }
    return true;
}

void CMsgWnd::SetDpi(int dpi) {
    if (std::find(kSupportedDpis.begin(), kSupportedDpis.end(), dpi) == kSupportedDpis.end()) {
        DebugLog::Write("MSG_WND DPI SET ERROR");
        dpi = kDefaultDpi;
    }
    // m_dpi starts at 96, so a first call with 96 (or with a refused value) returns here and the
    // window keeps its built size.
    if (dpi == m_dpi) return;
    m_dpi = dpi;
    // Qt already scales for the screen; this scales the layout for the DPI the caller's
    // windows are laid out at.
    if (m_layoutSize.isValid()) resize(m_layoutSize * (m_dpi / double(kDefaultDpi)));
}

int CMsgWnd::ShowMessage(const WindowContext& context, QWidget* owner, const QString& title,
                         const QString& text, int dpi, TextKind kind, ButtonMode buttons) {
    // The QPointer turns null if the window is destroyed elsewhere, for example with its owner,
    // while it runs; deleting the null pointer then does nothing.
    QPointer<CMsgWnd> window = new CMsgWnd(owner);
    if (!window->Prepare(context, title, text, dpi, kind, buttons)) {
        DebugLog::Write("message window not built: " + window->Error().toStdString());
        delete window.data();
        return kCloseCodeCancel;
    }
    window->CenterWindow();
    const int code = window->ShowModal();
    delete window.data();
    return code;
}

void CMsgWnd::Notify(const ui::Notification& notification) {
    if (notification.type != ui::NotifyType::Click || !notification.sender) return;
    const QString name = notification.sender->objectName();
    if (name == "confirm_btn") {
        Close(kCloseCodeConfirm);
    } else if (name == "cancel_btn" || name == "closebtn") {
        Close(kCloseCodeCancel);
    }
}

}  // namespace vestra::app
