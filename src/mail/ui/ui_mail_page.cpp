/*
 * Holds the inbox, the editor and the picker, and shows one of them at a time through SwitchTo,
 * which also starts the animation. A request left before opening is consumed by
 * ApplyRequestedView, and Origin remembers where the editor was entered, so that going back or
 * sending ends in the right place. Signals are connected while the page is active and dropped when
 * it is not. Build has to come before everything else, since the other methods use the views and
 * the group without testing them.
 */
#include "mail/ui/ui_mail_page.h"

#include "engine/audio/audio.h"
#include "engine/canvas/canvas_tweens.h"
#include "engine/canvas/controls/modal_window.h"
#include "engine/canvas/events/canvas_events.h"
#include "engine/input/input.h"
#include "engine/input/input_consts.h"
#include "housing/housing_manager.h"
#include "mail/mail_service.h"
#include "mail/ui/inbox/mail_inbox_view.h"
#include "mail/ui/mail_compose_view.h"
#include "mail/ui/mail_picker_view.h"
#include "mail/ui/mail_texts.h"
#include "mail/ui/ui_mail.h"
#include "ui/hud/ui_hud_shortcut_button.h"
#include "ui/ui_manager.h"

namespace pimlet {
namespace {

constexpr float OPEN_SCALE = 0.94f, OPEN_FADE = 0.2f, OPEN_DURATION = 0.32f, OPEN_OVERSHOOT = 1.2f;
constexpr float SWITCH_SCALE = 0.97f, SWITCH_DURATION = 0.18f;
constexpr float CLOSE_SCALE = 0.96f, CLOSE_DURATION = 0.16f;
constexpr float SEND_AWAY_RISE = 120, SEND_AWAY_SCALE = 0.92f, SEND_AWAY_DURATION = 0.32f, SEND_AWAY_OVERSHOOT = 1.3f;

} // namespace

UIMailPage::UIMailPage() = default;
UIMailPage::~UIMailPage() = default;

void UIMailPage::Build() {
    Widget::Of(Object()).Stretch();
    Object().Add<Image>().color = MailColors::MenuScrim;
    m_group = &Object().Add<CanvasGroup>();
    m_inbox = std::make_unique<MailInboxView>(*this);
    m_compose = std::make_unique<MailComposeView>(*this);
    m_picker = std::make_unique<MailPickerView>(*this);
    // From here on there is a current view, which SwitchTo relies on when it hides the old one.
    m_view = m_inbox.get();
}

void UIMailPage::Show() {
    if (Shown()) return;
    m_inbox->PreferUnread();
    // Makes AnimateIn treat the coming SwitchTo as the opening of the whole page and not as a
    // change of panel. The preference for unread letters is set before, because the inbox may be
    // refreshed in the same call.
    m_opening = true;
    UIPage::Show();
    ApplyRequestedView();
    m_opening = false;
}

void UIMailPage::OnActivated() {
    UIPage::OnActivated();
    if (MailService* service = MailService::Instance()) {
        service->Client().MailChanged.Connect(this, [this] {
            if (IsShowing(*m_inbox)) m_inbox->RefreshInbox(true);
        });
        // Passed on whichever view is showing, unlike the others: the player may have left the
        // editor while the letter was on its way.
        service->Client().LetterResult.Connect(
            this, [this](MailResult result, int houseId) { m_compose->OnLetterResult(result, houseId); });
        service->Housing().OnSummaryChanged.Connect(this, [this](int houseId) {
            if (IsShowing(*m_picker)) m_picker->RefreshPicker();
            if (IsShowing(*m_inbox)) m_inbox->RefreshInbox(false); // whether the reply can go
            if (IsShowing(*m_compose)) m_compose->OnSummaryChanged(houseId);
        });
    }
    L10n::LocaleChanged().Connect(this, &UIMailPage::Relabel);
}

void UIMailPage::OnDeactivated() {
    if (MailService* service = MailService::Instance()) {
        service->Client().MailChanged.Disconnect(this);
        service->Client().LetterResult.Disconnect(this);
        service->Housing().OnSummaryChanged.Disconnect(this);
    }
    L10n::LocaleChanged().Disconnect(this);
    // The answer can no longer arrive once the signal is disconnected, so the editor must not be
    // left waiting for it.
    m_compose->SetSending(false);
    m_inbox->DisarmDelete();
    ResetAnimation();
    UIPage::OnDeactivated();
}

// The hidden views write their texts when they are next shown.
void UIMailPage::Relabel() {
    m_view->Relabel();
}

Control* UIMailPage::GamepadDefaultSelection() const {
    return m_view->DefaultSelection();
}

void UIMailPage::ApplyRequestedView() {
    // Taken and cleared in one step, so that the next opening without a house shows the inbox.
    const std::optional<int> houseId = std::exchange(m_requestedHouse, std::nullopt);
    if (houseId) return ShowCompose(*houseId, Origin::Hud);
    ShowInbox();
}

void UIMailPage::ShowInbox() {
    SwitchTo(*m_inbox);
    m_inbox->RefreshInbox(false);
}

void UIMailPage::ShowPicker(bool clearSearch) {
    SwitchTo(*m_picker);
    m_picker->Open(clearSearch);
}

void UIMailPage::ShowCompose(int houseId, Origin origin) {
    const auto recipient = MailAddresses::ResidentOf(houseId);
    // The house may have no one to write to by now. The reason goes to the chat, and the origin
    // kept for the editor is left as it was.
    if (!recipient) {
        UIMail::TellInChat(MailTexts::DescribeRefusal(MailResult::NoRecipient));
        return ReturnTo(origin);
    }
    m_composeOrigin = origin;
    SwitchTo(*m_compose);
    m_compose->Open(*recipient);
}

void UIMailPage::SwitchTo(MailView& view) {
    CanvasEvents::Select(nullptr);
    // Off before on, so that switching to the view already showing also works.
    m_view->Panel().Object().SetActive(false);
    m_view = &view;
    m_viewFrame = Clock::FrameCount();
    view.Panel().Object().SetActive(true);
    // Only the current view follows the window in OnUpdate, so this one may still have the size it
    // had when it was last shown.
    view.LayoutPanel();
    AnimateIn();
}

void UIMailPage::GoBack() {
    if (m_view == m_compose.get()) return ReturnTo(m_composeOrigin);
    ReturnTo(m_view == m_picker.get() ? Origin::Inbox : Origin::Hud);
}

void UIMailPage::ReturnTo(Origin origin) {
    switch (origin) {
        case Origin::Hud: return Close();
        case Origin::Inbox: return ShowInbox();
        case Origin::Picker: return ShowPicker(false);
    }
}

void UIMailPage::Close() {
    // Pops only when this page is on top. Otherwise another page would be closed in its place.
    if (UIManager::IsInstanced() && UIManager::Instance()->CurrentPage() == this)
        UIManager::Instance()->PopCurrentPage();
}

void UIMailPage::OnUpdate() {
    // The press that brought a view up is not for that view.
    if (!Shown() || IsHiding() || m_sendingAway || m_viewFrame == Clock::FrameCount()) return;
    if (ModalWindow::IsAnyOpen()) return;

    if (WasAskedToGoBack()) return GoBack();
    // The letter is text while a field is being edited. Otherwise it closes the page, and the
    // shortcuts are held back for this frame so that the same press does not open it again.
    if (!CanvasEvents::IsTyping() && UIHudShortcutButton::WasLetterTyped(UIMail::OPEN_KEY)) {
        UIHudShortcutButton::SuppressShortcutsThisFrame();
        return Close();
    }
    m_view->LayoutPanel();
    m_view->Update();
}

bool UIMailPage::WasAskedToGoBack() const {
    // Escape works even while typing. Cancel and pause do not, cancel is passed over while
    // Backspace is held, and pause never leaves the editor.
    if (Input::Pressed(Key::Escape)) return true;
    const bool cancel = Input::Pressed(InputConsts::Action::UICancel) && !Input::Held(Key::Backspace);
    const bool pause = Input::Pressed(InputConsts::Action::UIPause) && m_view != m_compose.get();
    return !CanvasEvents::IsTyping() && (cancel || pause);
}

void UIMailPage::AnimateIn() {
    // Puts everything back to full size and opacity first, so the start values below must be set
    // after it.
    ResetAnimation();
    SceneObject& panel = m_view->Panel().Object();
    CanvasGroup& fading = m_opening ? *m_group : m_view->Group();
    fading.alpha = 0;
    panel.SetLocalScale(Vec3(m_opening ? OPEN_SCALE : SWITCH_SCALE));
    const Tween grow = m_opening ? Tween::Scale(panel, Vec3(1), OPEN_DURATION).With(Ease::OutBack, OPEN_OVERSHOOT)
                                 : Tween::Scale(panel, Vec3(1), SWITCH_DURATION).With(Ease::OutCubic);
    // Both run together: on opening, the fade is done after 0.2 seconds and the growth after 0.32.
    BeginAnimation().Append(CanvasTween::Fade(fading, 1, m_opening ? OPEN_FADE : SWITCH_DURATION)).Join(grow);
    if (m_opening) Audio::PlayOneShot("UI/Open");
}

bool UIMailPage::PlayCodeHide(std::function<void()> onFinished) {
    m_group->interactable = false;
    // Without a reset, so a page closed while still fading in goes on from the opacity it has
    // reached. OnDeactivated restores it afterwards.
    BeginAnimation()
        .Append(CanvasTween::Fade(*m_group, 0, CLOSE_DURATION).With(Ease::InQuad))
        .Join(Tween::Scale(m_view->Panel().Object(), Vec3(CLOSE_SCALE), CLOSE_DURATION).With(Ease::InQuad))
        .OnComplete(std::move(onFinished));
    Audio::PlayOneShot("UI/Close");
    return true;
}

void UIMailPage::PlaySendAway() {
    // The player may have left the editor before the answer came.
    if (IsHiding() || m_view != m_compose.get()) return;
    ResetAnimation();
    // Set after the reset, which clears it. While it is set, OnUpdate reads no keys and does not
    // lay out the panel, which would work against the move.
    m_sendingAway = true;
    m_group->interactable = false;

    Widget& panel = m_compose->Panel();
    const Vec2 above = panel.position + Vec2(0, SEND_AWAY_RISE);
    BeginAnimation()
        .Append(CanvasTween::Move(panel, above, SEND_AWAY_DURATION).With(Ease::InBack, SEND_AWAY_OVERSHOOT))
        .Join(Tween::Scale(panel.Object(), Vec3(SEND_AWAY_SCALE), SEND_AWAY_DURATION).With(Ease::InQuad))
        .Join(CanvasTween::Fade(m_compose->Group(), 0, SEND_AWAY_DURATION).With(Ease::InQuad))
        .OnComplete([this] {
            if (m_composeOrigin == Origin::Hud) return Close();
            // Before ShowInbox, which refreshes the list at once.
            m_inbox->PreferNewestSent();
            ShowInbox();
        });
}

Tween UIMailPage::BeginAnimation() {
    // One animation at a time: two would write the same scale and opacity.
    m_animation.Kill();
    return m_animation = Tween::Sequence(this).Unscaled();
}

void UIMailPage::ResetAnimation() {
    m_animation.Kill();
    m_sendingAway = false;
    m_group->alpha = 1;
    m_group->interactable = true;
    // All three views, because an interrupted animation may have left one that is now hidden small
    // or faded.
    for (const MailView* view : std::initializer_list<MailView*>{m_inbox.get(), m_compose.get(), m_picker.get()}) {
        view->Panel().Object().SetLocalScale(Vec3(1));
        view->Group().alpha = 1;
    }
}

} // namespace pimlet
