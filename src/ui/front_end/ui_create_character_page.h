// Where the player picks a name and one of the skins that their rank has unlocked, and sets off.
#pragma once

#include <string>

#include "ui/pages/ui_page.h"

namespace pimlet {

class Button;
class InputField;
class PimletSkinData;
class Selector;
class SkinPreview;

class UICreateCharacterPage : public UIPage {
public:
    // The keys under which the last choices are saved. With a changed key, choices saved earlier
    // are no longer found.
    static constexpr const char* SELECTED_USERNAME_KEY = "SELECTED_USERNAME";
    static constexpr const char* SELECTED_SKIN_KEY = "SELECTED_SKIN";

    void Describe(Fields& fields) override;

    void Initialize(PageId id) override;
    Control* GamepadDefaultSelection() const override;

    // The id of the skin at the selector's index, or 0 when no skin is available.
    int32_t SelectedSkinId() const;
    void Join(int32_t skinId, std::string username, bool selfHostOffline);

private:
    void OnActivated() override;
    void OnUpdate() override;

    void RebuildSkinSelector();
    void RetitleSkins();
    void SelectSavedSkin();
    const PimletSkinData* SelectedSkin() const;
    std::string TrimmedName() const;

    void OnClick_RandomNameButton();
    void OnClick_GoBackButton();
    void OnClick_JoinButton();

    // Whether Join asks for the in-process transport, and so for a game hosted by the player.
    // Initialize may clear it.
    bool m_selfHostOffline = true;
    Ref<Selector> m_skinSelector;
    Ref<InputField> m_usernameField;
    Ref<Button> m_randomNameButton;
    Ref<Button> m_goBackButton;
    Ref<Button> m_joinButton;
    Ref<SkinPreview> m_preview;
    Ref<SceneObject> m_lockedSkinsHint;

    // The unlocked skins in database order, not owned. Rebuild it together with the selector's
    // items, or the index points at the wrong skin.
    std::vector<const PimletSkinData*> m_availableSkins;
};

} // namespace pimlet
