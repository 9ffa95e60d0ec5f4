// A row with a button for each social link that the deployment has configured, on the main menu and the pause menu.
#pragma once

#include <span>

#include "engine/content/object_template.h"
#include "engine/scene/component.h"

namespace pimlet {

class Button;

class UISocials : public Component {
public:
    void Describe(Fields& fields) override;

    std::span<const Ref<Button>> Buttons() const { return m_buttons; }

private:
    void OnCreate() override;

    ObjectTemplate m_button;
    float m_highlightScale = 1.1f;
    std::vector<Ref<Button>> m_buttons;
};

// Marks the place in the scene for a chat service's own integration. The game has none, so it does nothing.
class DiscordSocialManager : public Component {};

} // namespace pimlet
