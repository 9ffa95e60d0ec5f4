// One frame of the game, and the places in it where the engine's parts and the game hook in.
#pragma once

#include <functional>

namespace pimlet {

// In the order they run.
enum class FramePhase {
    Input, // devices and window events
    Early, // the first word for the game
    NetworkReceive,
    BeforeFixed,  // once for each fixed step, then OnFixedUpdate,
    Physics,      // the simulation and its contacts,
    AfterPhysics, // and what reacts to it
    BeforeUpdate, // drawing between fixed steps, canvas events; then OnUpdate, routines and tweens
    Animation,
    NetworkSend,
    BeforeLate, // then OnLateUpdate
    AfterLate,  // layout, particles, sound
    Draw,
    EndOfFrame, // after the frame's destruction
};

class FrameLoop {
public:
    // Hooks of one phase run by their order, then as they were added. They stay until the game stops.
    static void Add(FramePhase phase, std::function<void()> hook, int order = 0);

    static void RunFrame();
};

} // namespace pimlet
