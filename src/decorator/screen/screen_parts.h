// Small helpers that the parts of the editor's screen share, on top of the kit.
#pragma once

#include "decorator/kit/decorator_kit.h"

namespace pimlet {

inline constexpr float BAR_MARGIN = 12;
inline constexpr float TOP_BAR_HEIGHT = 64;
inline constexpr float DOCK_HEIGHT = 252;
inline constexpr float HINT_GAP = 8;
// From the top of the screen to the room below the top bar, and from its bottom to the room above the dock.
inline constexpr float BELOW_TOP_BAR = BAR_MARGIN + TOP_BAR_HEIGHT + HINT_GAP;
inline constexpr float ABOVE_DOCK = BAR_MARGIN + DOCK_HEIGHT + HINT_GAP;

inline constexpr std::string_view TEXT_SEPARATOR = "  ·  ";

// The text "housing.decorate." and the key.
std::string EditorText(std::string_view key);

// A text that never wraps.
Label& CreateLine(SceneObject& parent, std::string name, float size, Align align, std::string text = {},
                  float alpha = 1);

// For a text on a strip so faint that a pale wall would swallow it.
void AddDarkRim(Label& label);

// A row on a background, as large as what it holds, at one of the parent's nine points.
Widget& CreateStrip(SceneObject& parent, std::string name, Align anchor, Vec2 offset, Color color, Insets padding,
                    float spacing = 0);

// An image that the pointer passes through.
Image& CreateDecal(SceneObject& parent, std::string name, Color color, float radius = 0);

Label& LabelOf(const Image& button);
Button& ButtonOf(const Image& button);
void SetFixedSize(Widget& widget, Vec2 size);
// A button that cannot be used fades, and lets the pointer through.
void SetAvailable(Image& button, bool available, float unavailableAlpha);

} // namespace pimlet
