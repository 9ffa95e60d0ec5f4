/*
 * Shares one text box among the buttons registered with it: entering a button fills, shows and
 * places the box, and leaving hides it. Placing starts under the button, keeps clear of the
 * parent's right edge, then drops below the widget to keep clear of if the two would overlap.
 */
#include "decorator/kit/decorator_tooltip.h"

#include "decorator/kit/decorator_kit.h"

namespace pimlet {
namespace {

constexpr float GAP = 8;
constexpr float MARGIN = 12;

} // namespace

DecoratorTooltip& DecoratorTooltip::BuildTooltip(SceneObject& root) {
    Widget& widget = Widget::Create(root, "Tooltip").Place(Align::Center, {}, {});
    widget.pivot = {0.5f, 1};
    DecoratorKit::AddFitBackground(widget.Object(), DecoratorColors::MenuColor);
    DecoratorKit::AddFitLayout(widget.Object(), {14, 14, 6, 6}, 0, Align::Center);

    DecoratorTooltip& tooltip = widget.Object().Add<DecoratorTooltip>();
    tooltip.m_text = &DecoratorKit::CreateText(widget.Object(), "Text", 20, Align::Center);
    tooltip.m_text->style.wrap = false;
    tooltip.HideTooltip();
    return tooltip;
}

void DecoratorTooltip::AddTooltip(Image& button, std::string text) {
    PointerTarget& hover = button.Object().GetOrAdd<PointerTarget>();
    hover.PointerEntered.Connect(
        this, [this, target = Ref(&button.GetWidget()), text](const PointerEvent&) { ShowTooltip(*target, text); });
    hover.PointerExited.Connect(this, [this](const PointerEvent&) { HideTooltip(); });
}

void DecoratorTooltip::ShowTooltip(const Widget& target, std::string text) {
    if (!DecoratorKit::IsMouseInput() || (isSuppressed && isSuppressed())) return;
    m_text->SetText(std::move(text));
    Object().SetActive(true);

    Widget& widget = GetWidget();
    // Placing reads the widget's size, so the new text must be laid out first.
    widget.LayOutNow();
    const Rect area = widget.Parent()->LocalRect();
    const Rect under = target.RectIn(*widget.Parent());
    // With the parent's right edge at 960 and a tooltip 200 wide, the middle stops at 848, which
    // leaves 12 free.
    const float x = std::min(under.Center().x, area.max.x - widget.Size().x / 2 - MARGIN);
    float top = under.min.y - GAP - MARGIN;
    if (keepClearOf && keepClearOf->Object().IsActive()) {
        const Rect clear = keepClearOf->RectIn(*widget.Parent());
        const Rect covered{{x - widget.Size().x / 2, top - widget.Size().y}, {x + widget.Size().x / 2, top}};
        const bool overlaps = covered.min.x < clear.max.x && clear.min.x < covered.max.x &&
                              covered.min.y < clear.max.y && clear.min.y < covered.max.y;
        if (overlaps) top = clear.min.y - GAP;
    }
    // The pivot is the top middle, and the position counts from the parent's centre.
    widget.position = Vec2{x, top} - area.Center();
}

} // namespace pimlet
