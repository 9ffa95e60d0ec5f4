// The base of everything that a player can press or select. It shows its state by tinting a graphic and by swelling.
#pragma once

#include "engine/canvas/events/pointer_target.h"
#include "engine/canvas/graphic.h"

namespace pimlet {

class Control;

struct ControlTints {
    void Describe(Fields& fields);

    Color normal = Color::White();
    Color hovered{1.12f, 1.12f, 1.12f, 1};
    Color pressed{0.82f, 0.82f, 0.82f, 1};
    Color selected{1.12f, 1.12f, 1.12f, 1};
    Color disabled{0.7f, 0.7f, 0.7f, 0.5f};
    float fade = 0.1f; // seconds
};

// Where a move leads from a control. Automatic finds the nearest control in that direction that nothing covers.
struct Navigation {
    enum class Mode { Automatic, Explicit, None };

    void Describe(Fields& fields);

    Mode mode = Mode::Automatic;
    Ref<Control> up, down, left, right;
};

class Control : public PointerTarget {
public:
    Control();

    void Describe(Fields& fields) override;

    // Enabled, active, interactable, and in no group that is not.
    bool IsUsable() const;
    bool IsHovered() const { return m_hovered; }
    bool IsPressed() const { return m_pressed; }
    bool IsSelected() const;
    void Select();

    // What the selected control does with the submit action, and with a move. A move that it does not take goes on to
    // a neighbour.
    virtual void Submit() {}
    virtual bool TakeMove(IVec2 /*direction*/) { return false; }
    virtual bool IsSelectedByPointer() const { return false; }

    bool interactable = true;
    Ref<Graphic> target; // the object's own image when unset
    ControlTints tints;
    float hoverScale = 1;
    float pressScale = 1;
    Navigation navigation;

    Signal<> Selected, Deselected;
    // By the pointer or the selection.
    Signal<> Hovered;

protected:
    void OnDisable() override;
    void OnUpdate() override;

    // Tells the game that the player did something with this control.
    void AnnounceUse();
    // Shows a press that had no pointer.
    void Flash();

private:
    void Highlight();
    void ShowState(float share);

    bool m_hovered = false;
    bool m_pressed = false;
    bool m_shown = false;
    double m_flashEnd = 0;
};

} // namespace pimlet
