// While it lives, the avatar takes no input, the cursor is free, the HUD is hidden, and the room keeps its own light
// even when the camera is outside it.
#pragma once

namespace pimlet {

class Component;
class HouseInterior;

class GameTakeover {
public:
    GameTakeover(const Component& owner, const HouseInterior& interior);
    GameTakeover(const GameTakeover&) = delete;
    ~GameTakeover();

private:
    const Component& m_owner;
};

} // namespace pimlet
