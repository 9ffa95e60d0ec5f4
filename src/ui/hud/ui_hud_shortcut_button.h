// A button of the HUD's bar, which opens a page when it is clicked or its key is pressed, and can show a dot for news.
#pragma once

#include "engine/base/color.h"
#include "engine/canvas/sprite.h"
#include "engine/input/elements.h"
#include "engine/scene/component.h"
#include "ui/pages/page_id.h"

namespace pimlet {

class Image;

class UIHudShortcutButton : public Component {
public:
    // For a page that closes on its own shortcut key, which would otherwise open it again.
    static void SuppressShortcutsThisFrame();
    // A letter goes by the character that was typed, so that M is M on any layout.
    static bool WasLetterTyped(Key key);

    void Describe(Fields& fields) override;

    void Configure(PageId pageId, Key key, Sprite icon, Sprite keySprite);
    bool TryConsumeShortcut();
    void Boop();
    void Open();
    void SetNewDot(bool shown);

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override { RefreshKeyGlyph(); }

    void RefreshKeyGlyph();
    void FadeBackground(Color color);

    std::string m_actionName = "Achievements";
    Key m_rawKey = Key::None;
    PageId m_pageId = PageId::ACHIEVEMENTS;
    bool m_requiresLocalPlayer = true;
    Sprite m_keySprite, m_padSprite;
    Ref<SceneObject> m_content, m_newDot;
    Ref<Image> m_background, m_icon, m_keycap;
    Color m_backgroundColor{0.06f, 0.06f, 0.09f, 0.65f};
    Color m_backgroundHoverColor{0.14f, 0.14f, 0.2f, 0.8f};
    Color m_flashColor{1, 1, 1, 0.55f};
    float m_boopStrength = 0.22f;
    float m_boopDuration = 0.35f;
    float m_keycapPressDepth = 3;

    bool m_newDotShown = false;
};

} // namespace pimlet
