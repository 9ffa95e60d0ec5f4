// Moves content that is larger than its viewport, by wheel, drag, scrollbar or selection.
#pragma once

#include "engine/canvas/events/pointer_target.h"

namespace pimlet {

class Scrollbar;

class ScrollView : public PointerTarget {
public:
    ScrollView();

    void Describe(Fields& fields) override;

    // The content's parent, which should clip.
    Widget& Viewport() const { return *content->Parent(); }

    // How far the content can move, and how far it has from its top or left end.
    float Overflow() const;
    float Offset() const;
    void SetOffset(float offset);

    // Up and down: 1 at the top and 0 at the bottom. Sideways: 0 at the left and 1 at the right.
    float NormalizedPosition() const;
    void SetNormalizedPosition(float position);

    // Ends the glide after a drag or the wheel, and the tweens that belong to this view.
    void StopMoving();
    // Glides just far enough to show a widget of the content.
    void Reveal(const Widget& widget);
    // Glides on by what the viewport shows, less a little that stays in sight: forward is down or to the right.
    void GlideByPages(int pages);

    Ref<Widget> content;
    Ref<Scrollbar> scrollbar; // hidden while everything fits
    bool vertical = true;
    float wheelStep = 110;
    // Asks for as much room as the content needs, so that it scrolls only once the view has reached its largest size.
    bool fitContent = false;

private:
    void OnStart() override;
    void OnLateUpdate() override;
    void OnDisable() override;
    Axis2D Axis() const { return vertical ? AXIS_Y : AXIS_X; }
    void Drag(const PointerEvent& event);
    void Glide();

    bool m_dragging = false;
    float m_velocity = 0;
    std::optional<float> m_goal;
};

} // namespace pimlet
