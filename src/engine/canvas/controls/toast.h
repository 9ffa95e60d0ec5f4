// A notice that slides in, stays a while and leaves by itself. Author it inactive.
#pragma once

#include "engine/canvas/widget.h"
#include "engine/scene/tween.h"

namespace pimlet {

class Toast : public CanvasPart {
public:
    void Describe(Fields& fields) override;

    void SetTitle(std::string text);
    void SetDescription(std::string text);

    // Until it has left the screen.
    bool IsOpen() const { return m_animation.IsPlaying(); }
    // While it is open, this starts its time anew.
    void Open();
    // Takes it off the screen at once.
    void Withdraw();

    Ref<Label> title, description;
    float duration = 4;
    Vec2 slide{0, 60}; // where it comes from and goes to

private:
    void ShowPresence(float presence);

    Tween m_animation;
    float m_presence = 0;
    std::optional<Vec2> m_restPosition;
};

} // namespace pimlet
