/*
 * Decides whether the player may use mail, and from that drives the HUD button, the page and the
 * notices. SetAvailable creates the page and the button and ties the button to the mailbox, while
 * UpdateHudButtonVisibility checks again from time to time, since rank and home can change without
 * a mail event. Both ways of opening go through ShowPage, which leaves its request with the page
 * before showing it. The button, the toast and the next check time are shared by the whole
 * process.
 */
#include "mail/ui/ui_mail.h"

#include "avatar/networked_pimlet.h"
#include "chat/ui_chat_log.h"
#include "core/game_manager.h"
#include "core/mobile_manager.h"
#include "engine/audio/audio.h"
#include "engine/base/process_wide.h"
#include "housing/housing_manager.h"
#include "mail/mail_service.h"
#include "mail/ui/kit/mail_icons.h"
#include "mail/ui/mail_texts.h"
#include "mail/ui/mail_toast.h"
#include "mail/ui/ui_mail_page.h"
#include "ui/hud/ui_hud_page.h"
#include "ui/hud/ui_hud_shortcut_button.h"
#include "ui/ui_manager.h"

namespace pimlet {
namespace {

using MailTexts::L;

constexpr std::string_view NOTICE_COLOR = "#FFE08A";
constexpr const char* CHIME = "event:/UI/Notification";
constexpr double VISIBILITY_INTERVAL = 0.25;

ProcessWide<Ref<UIHudShortcutButton>> s_hudButton;
ProcessWide<Ref<MailToast>> s_toast;
ProcessWide<double> s_nextVisibilityCheck;

bool IsRankAllowed(const HousingManager& housing) {
    const NetworkedPimlet* pimlet = GameManager::LocalPimlet();
    // Without a local pimlet the answer is no, even for someone with a home. With one, a home
    // makes up for a rank that is too low.
    return pimlet && (pimlet->CurrentRank() >= housing.MinimumRank() || housing.TryGetLocalHome());
}

UIMailPage* GetOrCreatePage() {
    if (!UIManager::IsInstanced()) return nullptr;
    UIManager& ui = *UIManager::Instance();
    if (!ui.HasPage(PageId::MAIL)) {
        SceneObject& object = ui.Object().CreateChild("UIMailPage");
        // The object is off before the page is added, and the page is built before it is
        // registered: its activation and deactivation code uses the views that Build makes.
        object.SetActive(false);
        auto& page = object.Add<UIMailPage>();
        page.Build();
        ui.AddRuntimePage(PageId::MAIL, page, true);
    }
    return ui.GetPage<UIMailPage>(PageId::MAIL);
}

void EnsureHudButton() {
    UiHudPage* hud = UiHudPage::Find();
    // Without a HUD nothing is made, and the next SetAvailable(true) tries again.
    if (*s_hudButton || !hud) return;
    *s_hudButton =
        hud->AddShortcutButton(PageId::MAIL, UIMail::OPEN_KEY, SpriteOf(MailIcon::Envelope), Sprite::Symbol("m"));
}

void RefreshHudButton() {
    UIHudShortcutButton* button = s_hudButton->Get();
    if (!button) return;
    const bool available = UIMail::IsAvailable();
    button->Object().SetActive(available);
    // IsAvailable has already found the service, so the test on the left must stay there: it keeps
    // Instance() from being used when it is null.
    button->SetNewDot(available && MailService::Instance()->Client().UnreadLetterCount() > 0);
}

// The editor for a house, or without one the inbox.
void ShowPage(std::optional<int> houseId) {
    UIMailPage* page = UIMail::IsAvailable() ? GetOrCreatePage() : nullptr;
    // A page on its way out takes no new request, which would be left over for its next opening.
    if (!page || page->IsHiding()) return;
    UIManager& ui = *UIManager::Instance();
    const bool isOpen = ui.CurrentPage() == page;
    if (!isOpen && !ui.IsCurrentPage(PageId::HUD)) return;

    // The request is stored first, because a closed page reads it in Show. The test is for a value
    // being present, so house 0 would open the editor too.
    houseId ? page->RequestCompose(*houseId) : page->RequestInbox();
    isOpen ? page->ApplyRequestedView() : ui.ShowPage(PageId::MAIL);
}

// The open mail page shows the letter itself, and the note would stand over the page's header.
void ShowToast(std::string key, std::string argument) {
    if (!UIManager::IsInstanced() || UIManager::Instance()->IsCurrentPage(PageId::MAIL)) return;
    if (!*s_toast) *s_toast = &MailToast::BuildToast(*UIManager::Instance());
    (*s_toast)->Show(std::move(key), std::move(argument));
}

std::string OpenHint() {
    return L(MobileManager::IsMobilePlatform() ? "mail.open_hint_mobile" : "mail.open_hint");
}

} // namespace

bool UIMail::IsAvailable() {
    MailService* service = MailService::Instance();
    return service && service->Client().MailSupported() && IsRankAllowed(service->Housing());
}

void UIMail::SetAvailable(bool available) {
    if (available && GetOrCreatePage()) {
        EnsureHudButton();
        Signal<>& mailChanged = MailService::Instance()->Client().MailChanged;
        if (const UIHudShortcutButton* button = s_hudButton->Get()) {
            // SetAvailable can be called repeatedly. Disconnecting first leaves one connection, so
            // a change of mail refreshes the button once.
            mailChanged.Disconnect(button);
            mailChanged.Connect(button, &RefreshHudButton);
        }
    }
    RefreshHudButton();
}

void UIMail::UpdateHudButtonVisibility() {
    if (Clock::UnscaledTime() < *s_nextVisibilityCheck) return;
    *s_nextVisibilityCheck = Clock::UnscaledTime() + VISIBILITY_INTERVAL;
    // At most four times a second, not every frame.
    RefreshHudButton();
}

void UIMail::OpenInbox() {
    ShowPage(std::nullopt);
}

void UIMail::OpenCompose(int houseId) {
    ShowPage(houseId);
}

void UIMail::TellUnreadLetters(int count) {
    if (count <= 0) return;
    TellInChat(
        fmt::format("<b>{}</b> {}", count == 1 ? L("mail.unread_one") : L("mail.unread_many", count), OpenHint()));
}

void UIMail::TellLetterArrived(const MailLetter& letter) {
    // The sender's name goes into marked-up chat text, where its own brackets could be read as
    // tags.
    const std::string from = MailTexts::Plain(letter.FromName);
    TellInChat(fmt::format("<b>{}</b> · {}", L("mail.new_letter_from", from), OpenHint()));
    ShowToast("mail.new_letter_from", from);
    Audio::PlayOneShot(CHIME);
}

void UIMail::TellInChat(std::string_view message) {
    UIChatLog::Post(fmt::format("<color={}>{}</color>", NOTICE_COLOR, message));
}

} // namespace pimlet
