// The parts from which the editor and the housing dialogs build their screens in code. Each is made as a child of the
// object passed in, so a screen is taken down by destroying its root.
#pragma once

#include "decorator/kit/decorator_colors.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/image.h"
#include "engine/canvas/label.h"
#include "engine/canvas/layout/stack_layout.h"

#include <functional>

namespace pimlet {

enum class ButtonStyle { Normal, Primary, Selected, Item, Danger };

class DecoratorKit {
public:
    using Action = std::function<void()>;

    static constexpr int CANVAS_ORDER = 40;
    static constexpr float PANEL_RADIUS = 15;
    static constexpr float BUTTON_RADIUS = 12;
    static constexpr float BAR_FONT_SIZE = 24;
    static constexpr float BAR_BUTTON_PADDING = 22;
    static constexpr float BAR_ICON_SIZE = 26;
    static constexpr float BAR_ICON_GAP = 8;
    static constexpr float BAR_ICON_BUTTON_WIDTH = 64;
    static constexpr std::string_view BAR_ICON_CHILD = "Icon";

    // Neither a phone, a gamepad nor a finger is in use.
    static bool IsMouseInput();

    static Canvas& CreateDialogCanvas(SceneObject& parent, std::string name);
    static Widget& CreatePanel(SceneObject& parent, std::string name, Vec2 anchor, Vec2 pivot, Vec2 position,
                               Vec2 size);
    static Image& AddPanelImage(SceneObject& object, Color color, bool blocksPointer);
    static Label& CreateText(SceneObject& parent, std::string name, float size, Align align, std::string text = {});

    // For a strip that is as large as what it holds.
    static Image& AddFitBackground(SceneObject& object, Color color);
    static StackLayout& AddFitLayout(SceneObject& object, Insets padding, float spacing, Align align);

    // A button is known by its image. The Button component is on the same object.
    static Image& CreateButton(SceneObject& parent, std::string label, ButtonStyle style, Action onClick);
    static void ApplyStyle(Image& image, ButtonStyle style);
    static void ApplyPill(Image& image, Color color);

    static Image& CreateBarButton(SceneObject& parent, std::string label, ButtonStyle style, Action onClick,
                                  const Sprite& icon = {});
    static Image& CreateIconBarButton(SceneObject& parent, const Sprite& icon, bool mirrored, Action onClick);
    static void HideBarLabel(Image& button);
    static Widget& CreateBarSeparator(SceneObject& parent);
    // From the catalogue HouseDecorateIcons, but for "Magnet" and "Free", which are drawn. Empty for a name that is in
    // neither.
    static Sprite GetBarIcon(std::string_view name);
    static void SetBarButtonIcon(Image& button, const Sprite& icon);
};

} // namespace pimlet
