// The page that is on top while the player walks the world: chat, shortcuts, emote wheel, player list and touch
// controls. It is the one page that captures the mouse. Activities reach it through HudHooks.
#pragma once

#include "engine/canvas/sprite.h"
#include "engine/input/elements.h"
#include "ui/pages/ui_page.h"

namespace pimlet {

class Button;
class Image;
class UIChatLog;
class UIChatMobile;
class UIEmoteWheel;
class UIHudShortcutButton;
class UIPlayerList;

class UiHudPage : public UIPage {
public:
    static constexpr Key HIDE_HUD_KEY = Key::H;

    // Null on a dedicated server, and before the pages are built.
    static UiHudPage* Find();
    static bool IsChatFocused();

    void Describe(Fields& fields) override;
    void Initialize(PageId id) override;

    bool IsHiddenByPlayer() const { return m_hiddenByPlayer; }
    void SetHiddenByPlayer(bool hidden);
    void SetHiddenForDecorating(bool hidden);

    // Fills the screen, under the wheel and the player list, and hides with the HUD.
    SceneObject& ActivitySlot() const { return *m_activitySlot; }

    // A copy of the last button, which opens a page when its letter is typed. Null when there is none to copy.
    UIHudShortcutButton* AddShortcutButton(PageId pageId, Key key, Sprite icon, Sprite keySprite);
    void ShowShortcutBar(bool show);
    // The bar's buttons in order, for a gamepad that reaches them from the pause menu.
    std::vector<Ref<Button>> ShortcutControls() const;

    // The touch controls never show on a desktop.
    bool IsMobileHudShown() const;
    void ShowMobileHud(bool show);
    void ShowMobileHudForEmoteWheel(bool wheelOpen);
    bool IsEmoteWheelOpen() const;
    bool IsPlayerListOpen() const;

private:
    enum class EState { DEFAULT, EMOTE, PLAYER_LIST };

    void OnActivated() override;
    void OnDeactivated() override;
    void OnUpdate() override;

    void ApplyVisibility();
    bool TryShortcuts();
    void UpdateDefault();
    void UpdateEmote();
    void UpdateInteractButton();
    void ReturnToDefault();
    void MakeRoomForTyping(bool typing);
    void FitChatAmongTouchControls();
    void LayShortcutBarOnItsOwn();
    void RaiseShortcutBar(bool raised);

    Ref<SceneObject> m_voteButton, m_crouchButton;
    Ref<Image> m_interactIcon;
    Sprite m_defaultInteractSprite, m_kickInteractSprite;
    Ref<SceneObject> m_mobileHud, m_emoteTouchButton;
    Ref<UIChatLog> m_chatLog;
    Ref<UIChatMobile> m_mobileChat;
    Ref<SceneObject> m_activitySlot;
    Ref<UIEmoteWheel> m_emoteWheel;
    Ref<UIPlayerList> m_playerList;
    std::vector<Ref<UIHudShortcutButton>> m_shortcutButtons;
    Ref<Widget> m_shortcutBar;
    Ref<SceneObject> m_shortcutLayer;
    Vec2 m_shortcutBarMobilePosition{30, -30};
    float m_shortcutBarMobileScale = 1.6f;

    EState m_state = EState::DEFAULT;
    bool m_hiddenByPlayer = false;
    bool m_hiddenForDecorating = false;
    bool m_mobileHudWasShown = false;
    float m_fittedScreenWidth = 0;
    std::vector<Ref<SceneObject>> m_hiddenForEmoteWheel;
};

} // namespace pimlet
