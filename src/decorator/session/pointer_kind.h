// What the owner points with at this moment.
#pragma once

namespace pimlet {

enum class PointerKind { Mouse, Gamepad, Touch };

PointerKind CurrentPointerKind();

// Whether the screen shows keys rather than buttons. Unlike the kind, a finger on a desktop's screen leaves it alone.
bool IsMouseLayout();

// Command counts as Control. Shift and Alt count only beside the mouse.
bool IsShortcutModifierHeld();
bool IsShiftHeld();
bool IsAltHeld();

} // namespace pimlet
