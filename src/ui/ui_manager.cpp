/*
 * Keeps the shown pages as a stack of ids, of which the last is the current page, and finds the
 * pages themselves in a dictionary. Pages are registered before they can be shown. ShowPage and an
 * animated PopCurrentPage start routines that hide the old page before they change the stack,
 * while instant pops change it at once. GoBackToMainMenu first stops such routines and then
 * unwinds the stack. Sounds, notifications and popups are handed on to components of the same
 * object.
 */
#include "ui/ui_manager.h"

#include "core/connection/disconnect_reason.h"
#include "core/game_manager.h"
#include "engine/base/process_wide.h"
#include "engine/canvas/controls/modal_window.h"
#include "engine/canvas/events/canvas_events.h"
#include "engine/content/fields.h"
#include "engine/render/camera.h"
#include "ui/front_end/main_menu_camera_transition.h"
#include "ui/overlays/screen_fader.h"
#include "ui/overlays/ui_modals.h"
#include "ui/overlays/ui_notifications.h"
#include "ui/ui_sounds.h"

namespace pimlet {
namespace {

// Belongs to the process and not to a manager, so a blocker can be added before there is an
// instance and outlasts it. Whatever a blocker captures must live as long.
ProcessWide<std::vector<std::function<bool()>>> s_inputBlockers;

} // namespace

bool UIManager::IsGameplayInputBlocked() {
    if (!s_instance) return false;
    if (s_instance->m_swapLocks > 0 || ModalWindow::IsAnyOpen()) return true;
    if (std::ranges::any_of(*s_inputBlockers, [](const auto& isBlocking) { return isBlocking(); })) return true;
    // An empty stack or the HUD on top leaves the input free. Any other page on top blocks it,
    // even one that lies over a visible HUD.
    return s_instance->CurrentPage() && !s_instance->IsCurrentPage(PageId::HUD);
}

void UIManager::AddInputBlocker(std::function<bool()> isBlocking) {
    s_inputBlockers->push_back(std::move(isBlocking));
}

void UIManager::PlayClickSound() {
    if (s_instance && s_instance->m_sounds) s_instance->m_sounds->PlayClick();
}

void UIManager::PlayHoverSound() {
    if (s_instance && s_instance->m_sounds) s_instance->m_sounds->PlayHover();
}

void UIManager::PageArrayElement::Describe(Fields& fields) {
    fields.Required("id", id).Required("page", page);
}

void UIManager::Describe(Fields& fields) {
    fields("defaultPageId", m_defaultPageId)("pages", m_pages)("hudOverlayPages", m_hudOverlayPages);
    fields("fadeDuration", m_fadeDuration)("hideTimeout", m_hideTimeout);
    fields("mainMenuCameraTransition", m_mainMenuCameraTransition)("mainMenuCamera", m_mainMenuCamera);
}

void UIManager::ClaimInstance() {
    Singleton::ClaimInstance();
    m_sounds = Object().Get<UISounds>();
    m_notifications = Object().Get<UINotifications>();
    m_modals = Object().Get<UIModals>();
}

void UIManager::OnStart() {
    CanvasEvents::SelectionWanted().Connect(this, [this] { m_focus.SelectDefault(); });
    InitAllPages();
    RaiseOverlays();
}

void UIManager::OnUpdate() {
    m_focus.Update(CurrentPage(), m_shownPages.size());
}

void UIManager::InitAllPages() {
    m_pageDictionary.clear();
    for (const auto& [id, source] : m_pages) {
        // The copy is made inactive, so that Initialize comes before the page is first shown.
        UIPage* page = source.InstantiateInactive(&Object()).Get<UIPage>();
        if (!page) source.Authored().Fail("a page needs a UIPage component");
        Register(id, *page);
    }
    // Comes after the loop because ShowPage refuses an id that is not registered.
    ShowPage(m_defaultPageId);
}

void UIManager::AddRuntimePage(PageId id, UIPage& page, bool overHud) {
    // A second page for a known id is ignored and keeps its parent and state.
    if (HasPage(id)) return;
    page.Object().SetParent(&Object(), Keep::LocalPose);
    page.Object().SetActive(false);
    Register(id, page);
    if (overHud && std::ranges::count(m_hudOverlayPages, id) == 0) m_hudOverlayPages.push_back(id);
    RaiseOverlays();
}

void UIManager::Register(PageId id, UIPage& page) {
    page.Initialize(id);
    m_pageDictionary[id] = &page;
}

void UIManager::RaiseOverlays() {
    // Called again after a runtime page is added, which could otherwise cover these two.
    // Notifications are raised last, so they end up in front of the modals.
    if (m_modals) m_modals->BringToFront();
    if (m_notifications) m_notifications->BringToFront();
}

UIPage* UIManager::FindPage(PageId id) const {
    const auto entry = m_pageDictionary.find(id);
    return entry == m_pageDictionary.end() ? nullptr : entry->second.Get();
}

UIPage* UIManager::CurrentPage() const {
    return m_shownPages.empty() ? nullptr : FindPage(m_shownPages.back());
}

void UIManager::ShowPage(PageId id, ShowOptions options) {
    // Neither an id that is already on top nor an unknown one changes the stack.
    if (IsCurrentPage(id)) return Log::Error("Trying to show an already shown page");
    if (!HasPage(id)) return Log::Error("[UIManager] There is no page '{}'", EnumName(id));
    if (options.useFade && ScreenFader::Instance()) {
        // This routine is remembered because CancelTransitions has to know whether the screen may
        // be black.
        m_fadedSwap = StartRoutine(FadedSwap(id, options.popPrevious));
    } else {
        StartRoutine(Swap(id, options.popPrevious));
    }
}

void UIManager::PopCurrentPage(bool instant) {
    if (m_shownPages.empty()) return Log::Error("Trying to pop current page but no page is shown");
    if (instant) {
        CurrentPage()->Hide(true);
        PopAndReveal();
    } else if (!m_popCurrentPage.IsRunning()) {
        m_popCurrentPage = StartRoutine(AnimatedPop());
    }
}

// With the main menu, the HUD and one more page on the stack, two instant pops bring back the
// menu. If the menu is not on the stack, the pops empty it and ShowPage starts it afresh.
void UIManager::GoBackToMainMenu(DisconnectReason reason, const std::string& detail) {
    CancelTransitions();
    while (!m_shownPages.empty() && !IsCurrentPage(PageId::MAIN_MENU)) PopCurrentPage(true);
    if (m_shownPages.empty()) ShowPage(PageId::MAIN_MENU);
    if (reason != DisconnectReason::None) OpenDisconnectedPopup(reason, detail);
}

// A pop or swap that was left running would go on to remove the main menu, or cover it.
void UIManager::CancelTransitions() {
    // The stopped routine will not reach its own fade from black, so the screen is cleared here.
    // This has to come before the stop, after which the routine no longer counts as running.
    if (m_fadedSwap.IsRunning()) ScreenFader::Instance()->FadeFromBlack(m_fadeDuration);
    // Stopped routines do not reach their EndSwapLock either. The loop that follows gives the
    // locks back, or gameplay input would stay blocked.
    StopAllRoutines();
    while (m_swapLocks > 0) EndSwapLock();

    UIPage* page = CurrentPage();
    if (page && page->IsHiding()) page->ForceHide();
    // The caller's loop stops at once if the main menu is on top, so a menu that was caught while
    // hiding has to be shown again here.
    if (IsCurrentPage(PageId::MAIN_MENU)) page->Show();
}

Routine UIManager::Swap(PageId id, bool popPrevious) {
    // Decided once, before Push changes the stack, so that the lock is ended exactly when it was
    // begun.
    const bool hides = HidesCurrentPage(id, popPrevious);
    if (hides) {
        BeginSwapLock();
        co_await HideCurrentPage();
    }
    Push(id, popPrevious);
    if (hides) EndSwapLock();
}

Routine UIManager::FadedSwap(PageId id, bool popPrevious) {
    const Tween fade = ScreenFader::Instance()->FadeToBlack(m_fadeDuration);
    co_await fade;
    // Asked after the fade, since the stack may have changed while it ran. The screen is black by
    // now, so the page can vanish without its animation.
    if (HidesCurrentPage(id, popPrevious)) CurrentPage()->Hide(true);
    Push(id, popPrevious);
    ScreenFader::Instance()->FadeFromBlack(m_fadeDuration);
}

Routine UIManager::AnimatedPop() {
    // The lock is held until the page below is shown, so gameplay input stays blocked between the
    // two pages.
    BeginSwapLock();
    co_await HideCurrentPage();
    PopAndReveal();
    EndSwapLock();
}

Routine UIManager::HideCurrentPage() {
    // The page is picked once, so that later frames wait for the same one.
    const Ref<UIPage> page = CurrentPage();
    page->Hide(false);
    // Counts unscaled time, so the wait also ends while the game's time is stopped.
    for (float elapsed = 0; page->Shown(); elapsed += Clock::UnscaledDeltaTime()) {
        if (elapsed >= m_hideTimeout) {
            Log::Warning("[UIManager] Hide of page '{}' timed out after {}s; forcing it hidden.", EnumName(page->Id()),
                         m_hideTimeout);
            // Finishes the hide in place of an animation that never reported its end. Without the
            // limit, the caller would wait for ever and hold its swap lock.
            page->OnOutAnimationFinished();
            co_return;
        }
        co_await NextFrame();
    }
}

bool UIManager::HidesCurrentPage(PageId id, bool popPrevious) const {
    // The HUD stays visible beneath its overlay pages, unless the new page is to replace it.
    const bool overHud = !popPrevious && IsCurrentPage(PageId::HUD) && std::ranges::count(m_hudOverlayPages, id) > 0;
    return !m_shownPages.empty() && !overHud;
}

void UIManager::Push(PageId id, bool popPrevious) {
    // With the main menu and the HUD on the stack, a new page either goes on top as the third or,
    // with popPrevious, takes the HUD's place.
    if (popPrevious && !m_shownPages.empty()) m_shownPages.pop_back();
    m_shownPages.push_back(id);
    Log::Info("[UIManager] Showing {}", EnumName(id));
    CurrentPage()->Show();
}

void UIManager::PopAndReveal() {
    if (!m_shownPages.empty()) m_shownPages.pop_back();
    // Also calls Show on a HUD that stayed visible under its overlay. If the stack is now empty,
    // nothing is shown.
    if (UIPage* page = CurrentPage()) page->Show();
}

void UIManager::BeginSwapLock() {
    // Locks can overlap, so they are counted: the first one adds the cursor lock, and the last
    // EndSwapLock removes it.
    if (++m_swapLocks == 1 && GameManager::IsInstanced()) GameManager::Instance()->AddCursorLock(false, this);
}

void UIManager::EndSwapLock() {
    // A surplus call does nothing, which keeps the count from going below zero.
    if (m_swapLocks <= 0) return;
    if (--m_swapLocks == 0 && GameManager::IsInstanced()) GameManager::Instance()->RemoveCursorLock(this);
}

bool UIManager::IsMouseOnUi() const {
    return CanvasEvents::IsPointerOverCanvas();
}

Camera* UIManager::MainMenuCamera() const {
    return m_mainMenuCamera.Get();
}

MainMenuCameraTransition* UIManager::GetMainMenuCameraTransition() const {
    return m_mainMenuCameraTransition.Get();
}

void UIManager::OpenAchievementNotification(ToastWords words, Rank rank) {
    // The notifications must be on the manager's object, where ClaimInstance looks them up.
    m_notifications->OpenAchievement(std::move(words), rank);
}

void UIManager::OpenRankUpNotification(const ProgressManager::RankData& rankData, int points,
                                       std::function<void()> onShown) {
    m_notifications->OpenRankUp(rankData, points, std::move(onShown));
}

void UIManager::OpenNewPlayerNotification(std::string userName) {
    m_notifications->OpenNewPlayer(std::move(userName));
}

// GoBackToMainMenu calls this last, so the popup opens once the stack has been unwound to the
// menu.
void UIManager::OpenDisconnectedPopup(DisconnectReason reason, const std::string& detail) {
    m_modals->OpenDisconnected(reason, detail);
}

void UIManager::OpenUpdateAvailablePopup(const std::string& latestVersion) {
    m_modals->OpenUpdateAvailable(latestVersion);
}

} // namespace pimlet
