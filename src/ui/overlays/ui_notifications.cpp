/*
 * Shows toasts for achievements, new ranks and new players, but only while no page, emote wheel or
 * player list takes their spot. Each request runs as a routine that waits for the spot and then
 * calls Open, which keeps the toast's words as a function, so that Retell can say them again in
 * another language. A counter of waiting toasts lets a new rank come after the others. OnUpdate
 * withdraws toasts that get covered and queues them again.
 */
#include "ui/overlays/ui_notifications.h"

#include "core/localization/l10n.h"
#include "engine/audio/audio.h"
#include "engine/canvas/controls/toast.h"
#include "engine/canvas/image.h"
#include "engine/canvas/label.h"
#include "engine/content/fields.h"
#include "ui/hud/ui_hud_page.h"
#include "ui/ui_manager.h"

namespace pimlet {
namespace {

constexpr double RANK_UP_DELAY = 0.65;

// The words are made at the moment of showing, so a toast that waited through a change of language
// speaks the new one.
void Say(Toast& toast, const ToastWords& words) {
    ToastText text = words();
    toast.SetTitle(std::move(text.title));
    toast.SetDescription(std::move(text.description));
}

} // namespace

void UINotifications::Open(Toast& toast, ToastWords words, const SoundEvent& sound) {
    Say(toast, words);
    // Stored only after Say has used them, since the move empties the parameter.
    m_words[&toast] = std::move(words);
    // An achievement may come while a new rank is still showing in the same spot.
    toast.Object().MoveToLastSibling();
    toast.Open();
    // An empty event means silence, which is how a withdrawn toast comes back.
    if (sound) Audio::PlayOneShot(sound);
}

void UINotifications::OnStart() {
    L10n::LocaleChanged().Connect(this, &UINotifications::Retell);
}

void UINotifications::Retell() {
    for (const auto& [toast, words] : m_words) {
        // A closed toast needs no new text, as Open calls its words afresh next time.
        if (toast && toast->IsOpen()) Say(*toast, words);
    }
}

void UINotifications::Describe(Fields& fields) {
    fields.Required("achievementNotification", m_achievementNotification);
    fields.Required("newPlayerNotification", m_newPlayerNotification);
    fields.Required("rankUpNotification", m_rankUpNotification);
    fields.Required("achievementNotificationBgImage", m_achievementNotificationBgImage);
    fields.Required("rankUpNotificationBgImage", m_rankUpNotificationBgImage);
    fields("notificationEventRef", m_notificationEventRef)("rankUpEventRef", m_rankUpEventRef);
    fields("bronzeEventRef", m_bronzeEventRef)("silverEventRef", m_silverEventRef)("goldEventRef", m_goldEventRef);
}

void UINotifications::OpenAchievement(ToastWords words, Rank rank) {
    m_achievementNotificationBgImage->color = ProgressManager::Instance()->RowOf(rank).Color;
    // Any rank other than bronze and silver gets the gold sound.
    const SoundEvent& sound = rank == Rank::BRONZE   ? m_bronzeEventRef
                              : rank == Rank::SILVER ? m_silverEventRef
                                                     : m_goldEventRef;
    StartRoutine(ShowWhenFree(*m_achievementNotification, std::move(words), sound));
}

// A page may open over a toast that is showing. It makes way, and comes back without its sound once the page closes.
void UINotifications::OnUpdate() {
    if (IsToastSpotFree()) return;
    for (Toast* toast : {m_achievementNotification.Get(), m_newPlayerNotification.Get(), m_rankUpNotification.Get()}) {
        if (!toast->IsOpen()) continue;
        toast->Withdraw();
        // Open stored these words before it opened the toast. The routine gets its own copy, and
        // counts as waiting like a first showing does.
        StartRoutine(ShowWhenFree(*toast, m_words[toast], {}));
    }
}

bool UINotifications::IsToastSpotFree() {
    // Without a manager there is no page that could cover the toasts.
    if (!UIManager::IsInstanced()) return true;
    const UIManager& ui = *UIManager::Instance();
    for (const PageId page : {PageId::SETTINGS, PageId::ACHIEVEMENTS, PageId::MAIL}) {
        if (ui.IsCurrentPage(page)) return false;
    }
    // The wheel and the list matter only while the HUD is the current page. Other pages than those
    // above leave the spot free.
    const auto* hud = ui.IsCurrentPage(PageId::HUD) ? ui.GetPage<UiHudPage>(PageId::HUD) : nullptr;
    return !hud || (!hud->IsEmoteWheelOpen() && !hud->IsPlayerListOpen());
}

Routine UINotifications::ShowWhenFree(Toast& toast, ToastWords words, SoundEvent sound) {
    // Counted before the first wait, so ShowRankUp sees this toast while it is held back. If the
    // spot is free, the routine goes straight on.
    ++m_waiting;
    while (!IsToastSpotFree()) co_await NextFrame();
    // No wait stands between this and Open, so ShowRankUp cannot resume in between and find an
    // achievement neither waiting nor open.
    --m_waiting;
    Open(toast, std::move(words), sound);
}

void UINotifications::OpenRankUp(const ProgressManager::RankData& rankData, int points, std::function<void()> onShown) {
    StartRoutine(ShowRankUp(rankData, points, std::move(onShown)));
}

// The rank data is taken by value, because the routine goes on after OpenRankUp has returned and
// the caller's reference may be gone.
Routine UINotifications::ShowRankUp(ProgressManager::RankData rankData, int points, std::function<void()> onShown) {
    while (m_waiting > 0 || m_achievementNotification->IsOpen()) co_await NextFrame();
    // The spot is checked after this pause, not before it, since a page may open during the pause.
    co_await Seconds(RANK_UP_DELAY);
    while (!IsToastSpotFree()) co_await NextFrame();

    m_rankUpNotificationBgImage->color = rankData.Color;
    // Captures the rank and not its name, so the name too is looked up again when the language
    // changes.
    Open(
        *m_rankUpNotification,
        [rank = rankData.Rank, points] {
            return ToastText{
                L10n::Get(L10n::UI, "notification.rank_up_title"),
                L10n::Format(L10n::UI, "notification.rank_up", ProgressManager::GetRankName(rank), points)};
        },
        m_rankUpEventRef);
    // Called once the toast has opened, which may be long after OpenRankUp returned.
    if (onShown) onShown();
}

void UINotifications::OpenNewPlayer(std::string userName) {
    // The name moves into the function, which is kept and called again after this method has
    // ended.
    const auto words = [userName = std::move(userName)] {
        return ToastText{L10n::Get(L10n::UI, "notification.new_player_title"),
                         L10n::Format(L10n::UI, "notification.new_player", userName)};
    };
    StartRoutine(ShowWhenFree(*m_newPlayerNotification, words, m_notificationEventRef));
}

// The order matters: the last one moved ends up last among the siblings, so the new rank comes
// after the achievement, and that after the new player.
void UINotifications::BringToFront() {
    m_newPlayerNotification->Object().MoveToLastSibling();
    m_achievementNotification->Object().MoveToLastSibling();
    m_rankUpNotification->Object().MoveToLastSibling();
}

} // namespace pimlet
