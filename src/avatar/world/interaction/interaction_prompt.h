// The floating text that says what the interact button would do.
#pragma once

#include <optional>

#include "engine/canvas/text/text_style.h"
#include "engine/scene/component.h"

namespace pimlet {

class Label;
class Renderer;

// On an anchor's object: changes how the prompt is set while it floats there.
class InteractionPromptAnchor : public Component {
public:
    void Describe(Fields& fields) override;
    void ApplyTo(Label& label) const;

private:
    bool m_overrideSize = true; // with that of the anchor's own `rect`, if it has one
    std::optional<float> m_fontSize;
    std::optional<Align> m_alignment;
};

class InteractionPrompt : public Component {
public:
    void Describe(Fields& fields) override;

    // Without an anchor, it floats over the player.
    void Show(const std::string& text, SceneObject* anchor);
    void Hide();
    bool IsShown() const { return m_shown; }

private:
    struct Look {
        TextStyle style;
        Vec2 size;
        bool fitWidth;
        bool fitHeight;
    };

    void OnCreate() override;
    void OnLateUpdate() override { FollowAnchor(); }

    void RestyleFor(const SceneObject* anchor);
    void SetVisible(bool visible);
    void FollowAnchor();

    Ref<Label> m_label;
    std::vector<Ref<Renderer>> m_renderers;
    Vec3 m_localOffset;
    Ref<SceneObject> m_anchor;
    Look m_defaultLook{};
    bool m_shown = false;
};

} // namespace pimlet
