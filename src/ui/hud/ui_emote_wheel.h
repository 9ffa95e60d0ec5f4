// The ring of emotes that the HUD opens. It frees the cursor, and on closing plays whichever emote is pointed at.
#pragma once

#include "engine/scene/component.h"

namespace pimlet {

class Label;
class UIEmoteButton;
class UiHudPage;

class UIEmoteWheel : public Component {
public:
    void Describe(Fields& fields) override;

    bool IsOpen() const { return m_emoteWheelParent->IsActiveSelf(); }
    // It stays open until a second press, not just while the key is held.
    bool OpenWithToggle() const { return m_openWithToggle; }

    void Open(bool toggled);
    void TryPlayEmoteAndClose();
    void Close();

    void OnEmote_Hovered(int index);
    void OnEmote_StopHovered(int index);
    void OnEmote_Clicked(int index);

private:
    static constexpr int NONE = -1;

    void OnUpdate() override;
    void Display(bool display);
    std::vector<UIEmoteButton*> OfferedButtons() const;

    Ref<UiHudPage> m_hud;
    Ref<SceneObject> m_emoteWheelParent, m_hiddenEmotesParent;
    Ref<Label> m_caption;
    float m_radius = 360;

    int m_emoteIndexHovered = NONE;
    bool m_openWithToggle = false;
};

} // namespace pimlet
