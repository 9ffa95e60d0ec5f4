// A Pimlet who stands about behind the menus, and shows one of its emotes now and then.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace pimlet {

class MenuExtra : public Component {
public:
    void Describe(Fields& fields) override;

    // Starts the next emote at once.
    void ShowOff();

private:
    void OnEnable() override { StartRoutine(Perform(m_firstPause)); }
    void OnDisable() override { EndEmotes(); }
    Routine Perform(float firstPause);
    void EndEmotes();

    std::vector<std::string> m_emotes; // parameters of the animator
    float m_firstPause = 0;
    float m_emoteDuration = 2;
    float m_pause = 4;
    size_t m_next = 0;
};

} // namespace pimlet
