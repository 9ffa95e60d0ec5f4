// The one way into every page: a stack whose top is the page that the player uses. It lives on the root of the
// interface, beside the sounds, toasts and modal windows. A dedicated server has none.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/progress_manager.h"
#include "core/singleton.h"
#include "engine/content/object_template.h"
#include "ui/overlays/ui_notifications.h"
#include "ui/pages/page_focus.h"
#include "ui/pages/ui_page.h"

namespace pimlet {

class Camera;
class MainMenuCameraTransition;
class UIModals;
class UISounds;
enum class DisconnectReason : uint8_t;

struct ShowOptions {
    bool popPrevious = false;
    bool useFade = false;
};

class UIManager : public Singleton<UIManager> {
public:
    // True with any page but the HUD on top, during a swap, under a modal window, and while a blocker says so.
    static bool IsGameplayInputBlocked();
    // For an activity with a screen of its own. Call it at start-up.
    static void AddInputBlocker(std::function<bool()> isBlocking);

    // Both do nothing where there is no interface. Every control of the canvas makes these sounds by itself.
    static void PlayClickSound();
    static void PlayHoverSound();

    void Describe(Fields& fields) override;

    void ShowPage(PageId id, ShowOptions options = {});
    void PopCurrentPage(bool instant = false);
    // Also explains why in a modal window, unless the reason is None.
    void GoBackToMainMenu(DisconnectReason reason, const std::string& detail = {});

    // Call it after the manager has started. With `overHud`, the page opens over the HUD without hiding it.
    void AddRuntimePage(PageId id, UIPage& page, bool overHud);
    bool HasPage(PageId id) const { return m_pageDictionary.contains(id); }
    template <class T>
    T* GetPage(PageId id) const {
        return dynamic_cast<T*>(FindPage(id));
    }
    UIPage* CurrentPage() const;
    bool IsCurrentPage(PageId id) const { return !m_shownPages.empty() && m_shownPages.back() == id; }
    bool IsMouseOnUi() const;

    Camera* MainMenuCamera() const;
    MainMenuCameraTransition* GetMainMenuCameraTransition() const;

    // The words are asked for again after a change of language.
    void OpenAchievementNotification(ToastWords words, Rank rank);
    // `points` are the player's, which may be more than the rank asks for.
    void OpenRankUpNotification(const ProgressManager::RankData& rankData, int points,
                                std::function<void()> onShown = {});
    void OpenNewPlayerNotification(std::string userName);
    void OpenDisconnectedPopup(DisconnectReason reason, const std::string& detail = {});
    void OpenUpdateAvailablePopup(const std::string& latestVersion);

private:
    struct PageArrayElement {
        void Describe(Fields& fields);

        PageId id = PageId::MAIN_MENU;
        ObjectTemplate page;
    };

    void ClaimInstance() override;
    void OnStart() override;
    void OnUpdate() override;

    void InitAllPages();
    void Register(PageId id, UIPage& page);
    void RaiseOverlays();
    UIPage* FindPage(PageId id) const;

    Routine Swap(PageId id, bool popPrevious);
    Routine FadedSwap(PageId id, bool popPrevious);
    Routine AnimatedPop();
    Routine HideCurrentPage();
    bool HidesCurrentPage(PageId id, bool popPrevious) const;
    void Push(PageId id, bool popPrevious);
    void PopAndReveal();
    void CancelTransitions();
    void BeginSwapLock();
    void EndSwapLock();

    PageId m_defaultPageId = PageId::TITLE;
    std::vector<PageArrayElement> m_pages;
    std::vector<PageId> m_hudOverlayPages{PageId::PAUSE, PageId::SETTINGS, PageId::ACHIEVEMENTS};
    float m_fadeDuration = 0.35f;
    float m_hideTimeout = 3;
    Ref<MainMenuCameraTransition> m_mainMenuCameraTransition;
    Ref<Camera> m_mainMenuCamera;

    Ref<UISounds> m_sounds;
    Ref<UINotifications> m_notifications;
    Ref<UIModals> m_modals;

    std::map<PageId, Ref<UIPage>> m_pageDictionary;
    std::vector<PageId> m_shownPages;
    RoutineHandle m_popCurrentPage;
    RoutineHandle m_fadedSwap;
    int m_swapLocks = 0;
    PageFocus m_focus;
};

} // namespace pimlet
