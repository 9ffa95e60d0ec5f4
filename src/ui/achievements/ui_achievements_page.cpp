/*
 * Builds a card for each achievement once, at initialization, and reuses the cards whenever the
 * page is shown. Showing refreshes their texts and states from the local player's unlocked list,
 * lays out the content and then greets the new ones; the order matters, since scrolling to a card
 * needs its final place. While open, the page refreshes again if the language version changes, and
 * handles closing and gamepad scrolling.
 */
#include "ui/achievements/ui_achievements_page.h"

#include "avatar/networked_pimlet.h"
#include "avatar/progress/achievement_seen_tracker.h"
#include "core/game_manager.h"
#include "core/localization/l10n.h"
#include "core/mobile_manager.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/controls/scroll_view.h"
#include "engine/canvas/label.h"
#include "engine/content/fields.h"
#include "engine/input/input.h"
#include "ui/achievements/ui_achievement_element.h"
#include "ui/ui_gamepad.h"
#include "ui/ui_manager.h"

namespace pimlet {
namespace {

constexpr float SCROLL_TIME = 0.5f;

} // namespace

void UIAchievementsPage::Describe(Fields& fields) {
    UIPage::Describe(fields);
    fields.Required("uiAchievementPrefabs", m_uiAchievementPrefabs).Required("scrollRect", m_scrollRect);
    fields.Required("gridLayoutGroup", m_gridLayoutGroup).Required("countText", m_countText);
    fields.Required("secretSection", m_secretSection).Required("secretGridLayoutGroup", m_secretGridLayoutGroup);
    fields.Required("closeButton", m_closeButton).Required("mobileCloseButton", m_mobileCloseButton);
    fields("highlightDelay", m_highlightDelay)("highlightStagger", m_highlightStagger);
    fields("gamepadScrollSpeed", m_gamepadScrollSpeed);
}

void UIAchievementsPage::Initialize(PageId id) {
    UIPage::Initialize(id);
    // The cards keep pointers into the game manager's list, so its elements must stay where they
    // are for as long as the page lives.
    for (const AchievementData& data : GameManager::Instance()->AchievementDataList().Achievements)
        m_cards.push_back({{}, &data});
    // Secret achievements go after the open ones, and each group runs by rank. Equal ranks keep
    // the list's order because the sort is stable. It comes before the instantiation, so that the
    // cards are also created in this order.
    std::ranges::stable_sort(m_cards, {},
                             [](const Card& card) { return std::pair(card.data->Hidden, card.data->Rank); });

    // The prefab index is the rank less one: rank 3 takes prefab 2, and rank 0 is held at prefab
    // 0. A rank beyond the prefabs makes at() throw.
    for (auto& [element, data] : m_cards) {
        // One without a rank looks like a bronze one.
        const ObjectTemplate& look = m_uiAchievementPrefabs.at(std::max(static_cast<int>(data->Rank) - 1, 0));
        element = look.Instantiate((data->Hidden ? m_secretGridLayoutGroup : m_gridLayoutGroup).Get())
                      .Get<UIAchievementElement>();
        element->Init(data->Id, Sprite::Symbol(data->Icon), data->DisplayTitle(), data->DisplayDescription());
    }
    m_secretSection->SetActive(false);
    m_closeButton->Clicked.Connect(this, &UIAchievementsPage::OnClick_Close);
    m_mobileCloseButton->Clicked.Connect(this, &UIAchievementsPage::OnClick_Close);
}

void UIAchievementsPage::Show() {
    UIPage::Show();
    m_mobileCloseButton->Object().SetActive(MobileManager::IsMobilePlatform());
    const NetworkedPimlet* pimlet = GameManager::LocalPimlet();
    // With no local player the cards keep their last state, and HighlightNew does not run, so
    // nothing new is consumed unseen.
    if (!pimlet) return;
    RefreshCards(pimlet->UnlockedAchievements());
    m_scrollRect->content->LayOutNow();
    HighlightNew();
}

void UIAchievementsPage::RefreshCards(const std::vector<bool>& unlocked) {
    using State = UIAchievementElement::State;
    int shown = 0, earned = 0;
    bool anySecret = false;
    for (const auto& [element, data] : m_cards) {
        const auto index = static_cast<size_t>(data->Id);
        // An id past the end of the list counts as locked.
        const bool isUnlocked = index < unlocked.size() && unlocked[index];
        element->SetTexts(data->DisplayTitle(), data->DisplayDescription());
        element->SetState(isUnlocked ? State::UNLOCKED : State::LOCKED);
        element->Object().SetActive(isUnlocked || !data->Hidden);
        // A secret enters the total only once it is earned. With 40 open achievements, 3 of them
        // earned, and 1 of 5 secrets earned, the text reads "4 / 41".
        shown += isUnlocked || !data->Hidden;
        earned += isUnlocked;
        anySecret |= isUnlocked && data->Hidden;
    }
    m_secretSection->SetActive(anySecret);
    m_countText->SetText(fmt::format("{} / {}", earned, shown));
    m_textsVersion = L10n::Version();
}

void UIAchievementsPage::HighlightNew() {
    const std::vector<AchievementId> fresh = AchievementSeenTracker::ConsumeNew();
    int played = 0;
    for (const auto& [element, data] : m_cards) {
        if (std::ranges::count(fresh, data->Id) == 0) continue;
        if (played == 0) ScrollTo(Widget::Of(element->Object()));
        // The count rises only for cards that play, so with the default values they start at 0.3,
        // 0.45 and 0.6, without gaps for the cards between them.
        element->PlayNewHighlight(m_highlightDelay + m_highlightStagger * static_cast<float>(played++));
    }
}

void UIAchievementsPage::ScrollTo(const Widget& card) {
    ScrollView& view = *m_scrollRect;
    const Rect rect = card.RectIn(*view.content);
    // Here top is the card's distance below the content's top, and spare is the viewport height
    // the card leaves free. With a viewport of 600, a card of 100 and an offset of 0, a card at
    // 900 lies outside 0 to 500, so the view glides to 900 - 250 = 650, or to the overflow if that
    // is less.
    const float top = view.content->LocalRect().max.y - rect.max.y, spare = view.Viewport().Size().y - rect.Height();
    if (view.Overflow() <= 0 || (top >= view.Offset() && top <= view.Offset() + spare)) return;

    view.StopMoving();
    const float centered = std::clamp(top - spare / 2, 0.0f, view.Overflow());
    Tween::Value(&view, view.Offset(), centered, SCROLL_TIME, [&view](float offset) { view.SetOffset(offset); })
        .With(Ease::OutCubic)
        .Unscaled();
}

void UIAchievementsPage::OnUpdate() {
    // Skipping the frame of showing keeps the key press that opened the page from closing it
    // again.
    if (!Shown() || IsHiding() || ShownThisFrame()) return;
    // The settings may change the language while the cards show.
    if (const NetworkedPimlet* pimlet = GameManager::LocalPimlet(); pimlet && m_textsVersion != L10n::Version()) {
        RefreshCards(pimlet->UnlockedAchievements());
    }
    if (WasAskedToClose() || Input::Pressed("Achievements")) return OnClick_Close();
    UIGamepad::Scroll(m_scrollRect.Get(), m_gamepadScrollSpeed);
}

void UIAchievementsPage::OnClick_Close() {
    // Without the check, a second request during the hiding could pop another page as well.
    if (!IsHiding()) UIManager::Instance()->PopCurrentPage();
}

} // namespace pimlet
