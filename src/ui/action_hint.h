// Shows in the label beside it the key or the gamepad button for something, whichever the player has in hand.
#pragma once

#include "engine/scene/component.h"

namespace pimlet {

class ActionHint : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnUpdate() override;

    std::string m_keyboard, m_gamepad; // names of input glyphs
};

} // namespace pimlet
