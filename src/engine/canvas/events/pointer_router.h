// Follows one pointer, the mouse or a finger, over the canvases and fires the signals of the widgets that it meets.
#pragma once

#include <array>

#include "engine/canvas/events/pointer_target.h"

namespace pimlet {

class PointerRouter {
public:
    explicit PointerRouter(int pointer) : m_pointer(pointer) {}

    // `hit` is what lies under the pointer, if anything.
    void MoveTo(Vec2 position, Widget* hit);
    // False when nothing takes the press.
    bool Press(MouseButton button);
    void Release(MouseButton button);
    void Scroll(float wheel);
    // Lets go of everything without a click.
    void Leave();

private:
    using Member = PointerTarget::PointerSignal PointerTarget::*;

    struct Hold {
        Ref<SceneObject> pressed, dragged;
        Vec2 start;
        bool dragging = false;
    };

    SceneObject* NearestListener(std::initializer_list<Member> signals) const;
    PointerEvent MakeEvent(MouseButton button = MouseButton::Left) const;
    void Hover(Widget* hit);
    void Drag();

    int m_pointer;
    Vec2 m_position, m_delta;
    std::vector<Ref<SceneObject>> m_hovered; // what was hit, then its ancestors
    std::array<Hold, 3> m_holds;             // by button
};

} // namespace pimlet
