/*
 * Stateless helpers: some build a part on top of the kit and return it for further changes, the
 * others find or alter what a button already holds.
 */
#include "decorator/screen/screen_parts.h"

#include "core/localization/l10n.h"
#include "engine/canvas/canvas_group.h"

namespace pimlet {

std::string EditorText(std::string_view key) {
    return L10n::Get(L10n::UI, "housing.decorate." + std::string(key));
}

Label& CreateLine(SceneObject& parent, std::string name, float size, Align align, std::string text, float alpha) {
    Label& label = DecoratorKit::CreateText(parent, std::move(name), size, align, std::move(text));
    label.style.wrap = false;
    label.color.a = alpha;
    return label;
}

void AddDarkRim(Label& label) {
    label.outline = 0.07f;
    label.outlineColor = Color::Black().WithAlpha(0.55f);
}

Widget& CreateStrip(SceneObject& parent, std::string name, Align anchor, Vec2 offset, Color color, Insets padding,
                    float spacing) {
    Widget& strip = Widget::Create(parent, std::move(name)).Place(anchor, offset, {});
    DecoratorKit::AddFitBackground(strip.Object(), color);
    DecoratorKit::AddFitLayout(strip.Object(), padding, spacing, Align::Center);
    return strip;
}

Image& CreateDecal(SceneObject& parent, std::string name, Color color, float radius) {
    Image& image = Image::Create(parent, std::move(name), color, radius);
    // An icon laid over a button would otherwise take the pointer from that button.
    image.blocksPointer = false;
    return image;
}

Label& LabelOf(const Image& button) {
    // The result is dereferenced unchecked, so the image must have a label beneath it. A label
    // that is switched off is found too.
    return *button.Object().GetInChildren<Label>(Inactive::Include);
}

Button& ButtonOf(const Image& button) {
    return *button.Object().Get<Button>();
}

void SetFixedSize(Widget& widget, Vec2 size) {
    // With the minimum equal to the preferred size, a layout has no room to squeeze the widget.
    widget.minSize = widget.preferredSize = size;
}

void SetAvailable(Image& button, bool available, float unavailableAlpha) {
    // Reuses the group from an earlier call, so this can run every frame without adding more.
    auto& group = button.Object().GetOrAdd<CanvasGroup>();
    group.alpha = available ? 1 : unavailableAlpha;
    group.interactable = group.blocksPointer = available;
    // The group's alpha already does the fading; a disabled tint of its own would change the
    // button a second time.
    ButtonOf(button).tints.disabled = Color::White();
}

} // namespace pimlet
