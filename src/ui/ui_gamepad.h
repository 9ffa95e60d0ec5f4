// What menus share to be usable with a gamepad.
#pragma once

#include <span>

#include "engine/base/ref.h"

namespace pimlet {

class Button;
class ScrollView;

class UIGamepad {
public:
    static constexpr const char* TAB_LEFT_ACTION = "UITabLeft";
    static constexpr const char* TAB_RIGHT_ACTION = "UITabRight";
    static constexpr const char* SCROLL_ACTION = "UIScrollVertical";
    static constexpr float SCROLL_DEAD_ZONE = 0.2f;

    // Whether a gamepad is the input in use. Never on a phone.
    static bool IsActive();

    // Link the buttons that are active. Wire the column first, then the rows below and above it.
    static void SetVerticalNavigation(std::span<const Ref<Button>> column);
    static void SetRowNavigationBelow(std::span<const Ref<Button>> row, std::span<const Ref<Button>> column);
    static void SetRowNavigationAbove(std::span<const Ref<Button>> row, std::span<const Ref<Button>> column);

    // Call it every frame. The speed is in canvas units a second.
    static void Scroll(ScrollView* view, float speed);
};

} // namespace pimlet
