// Turns the system's keyboard, mouse, touch and gamepad events into the game's own, and keeps the gamepads open.
#pragma once

#include <SDL.h>

#include "engine/base/math.h"

namespace pimlet {

class EventTranslator {
public:
    // Window coordinates count points from the top; the game counts pixels from the bottom.
    struct Surface {
        Vec2 size;
        float pixelsPerPoint;
    };

    explicit EventTranslator(bool mouseAsFinger) : m_mouseAsFinger(mouseAsFinger) {}

    void Translate(const SDL_Event& event, const Surface& surface);

private:
    void OnMouseMotion(const SDL_MouseMotionEvent& motion, const Surface& surface);
    void OnMouseButton(const SDL_MouseButtonEvent& button, const Surface& surface);

    bool m_mouseAsFinger;
    Vec2 m_mousePosition{};
};

} // namespace pimlet
