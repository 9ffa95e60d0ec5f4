#include "decorator/kit/decorator_kit.h"

#include "engine/base/application.h"
#include "engine/content/resources.h"
#include "engine/input/input.h"
#include "ui/ui_gamepad.h"

namespace pimlet {
namespace {

constexpr float BAR_SEPARATOR_WIDTH = 2;
constexpr float BAR_SEPARATOR_MARGIN = 6;
constexpr float BAR_SEPARATOR_HEIGHT = 0.6f;

Color ColorOf(ButtonStyle style) {
    switch (style) {
        case ButtonStyle::Primary:
        case ButtonStyle::Selected: return DecoratorColors::AccentColor;
        case ButtonStyle::Item: return DecoratorColors::ItemColor;
        case ButtonStyle::Danger: return DecoratorColors::DangerColor;
        case ButtonStyle::Normal: break;
    }
    return DecoratorColors::ButtonColor;
}

Label* LabelOf(const Image& button) {
    return button.Object().GetInChildren<Label>(Inactive::Include);
}

} // namespace

bool DecoratorKit::IsMouseInput() {
    return !Application::IsMobile() && !UIGamepad::IsActive() && Input::Touches().empty();
}

Canvas& DecoratorKit::CreateDialogCanvas(SceneObject& parent, std::string name) {
    Canvas& canvas = Widget::Create(parent, std::move(name)).Object().Add<Canvas>();
    canvas.order = CANVAS_ORDER;
    return canvas;
}

Widget& DecoratorKit::CreatePanel(SceneObject& parent, std::string name, Vec2 anchor, Vec2 pivot, Vec2 position,
                                  Vec2 size) {
    Widget& panel = Widget::Create(parent, std::move(name));
    panel.anchorMin = panel.anchorMax = anchor;
    panel.pivot = pivot;
    panel.position = position;
    panel.size = size;
    AddPanelImage(panel.Object(), DecoratorColors::PanelColor, true);
    return panel;
}

Image& DecoratorKit::AddPanelImage(SceneObject& object, Color color, bool blocksPointer) {
    Image& image = object.GetOrAdd<Image>();
    image.color = color;
    image.radius = PANEL_RADIUS;
    image.blocksPointer = blocksPointer;
    return image;
}

Label& DecoratorKit::CreateText(SceneObject& parent, std::string name, float size, Align align, std::string text) {
    return Label::Create(parent, std::move(name), std::move(text), {.size = size, .align = align});
}

Image& DecoratorKit::AddFitBackground(SceneObject& object, Color color) {
    Widget& background = Widget::Create(object, "Background");
    background.ignoreLayout = true;
    background.Object().MoveToFirstSibling();
    return AddPanelImage(background.Object(), color, false);
}

StackLayout& DecoratorKit::AddFitLayout(SceneObject& object, Insets padding, float spacing, Align align) {
    Widget& widget = Widget::Of(object);
    widget.fitWidth = widget.fitHeight = true;
    StackLayout& row = StackLayout::AddRow(object, spacing, padding);
    row.align = align;
    return row;
}

Image& DecoratorKit::CreateButton(SceneObject& parent, std::string label, ButtonStyle style, Action onClick) {
    Image& image = Image::Create(parent, "Button", Color::White());
    Label& text = CreateText(image.Object(), "Label", 26, Align::Center, std::move(label));
    text.style.bold = true;
    text.GetWidget().Stretch(Insets::All(6));

    Button& button = image.Object().Add<Button>();
    button.tints.hovered = {1.15f, 1.15f, 1.15f, 1};
    button.tints.pressed = {0.8f, 0.8f, 0.8f, 1};
    // These screens read the keys and the gamepad themselves.
    button.navigation.mode = Navigation::Mode::None;
    if (onClick) button.Clicked.Connect(&button, std::move(onClick));
    ApplyStyle(image, style);
    return image;
}

void DecoratorKit::ApplyStyle(Image& image, ButtonStyle style) {
    image.radius = BUTTON_RADIUS;
    image.color = ColorOf(style);
    if (Label* label = LabelOf(image)) label->color = Color::White();
}

void DecoratorKit::ApplyPill(Image& image, Color color) {
    image.radius = Image::ROUND;
    image.color = color;
}

Image& DecoratorKit::CreateBarButton(SceneObject& parent, std::string label, ButtonStyle style, Action onClick,
                                     const Sprite& icon) {
    Image& button = CreateButton(parent, std::move(label), style, std::move(onClick));
    Label& text = *LabelOf(button);
    text.style.size = BAR_FONT_SIZE;
    text.style.wrap = false;
    text.GetWidget().Stretch();

    StackLayout& row =
        StackLayout::AddRow(button.Object(), BAR_ICON_GAP, {BAR_BUTTON_PADDING, BAR_BUTTON_PADDING, 0, 0});
    row.align = Align::Center;
    row.expandWidth = !icon;
    row.expandHeight = true;
    if (!icon) return button;

    Image& picture = Image::Create(button.Object(), std::string(BAR_ICON_CHILD), Color::White());
    picture.Object().MoveToFirstSibling();
    picture.sprite = icon;
    picture.keepAspect = true;
    picture.blocksPointer = false;
    picture.GetWidget().minSize.x = picture.GetWidget().preferredSize.x = BAR_ICON_SIZE;
    return button;
}

Image& DecoratorKit::CreateIconBarButton(SceneObject& parent, const Sprite& icon, bool mirrored, Action onClick) {
    Image& button = CreateBarButton(parent, "", ButtonStyle::Normal, std::move(onClick), icon);
    HideBarLabel(button);
    if (SceneObject* picture = button.Object().FindChild(BAR_ICON_CHILD); picture && mirrored)
        picture->SetLocalScale({-1, 1, 1});
    return button;
}

void DecoratorKit::HideBarLabel(Image& button) {
    LabelOf(button)->Object().SetActive(false);
    StackLayout& row = *button.Object().Get<StackLayout>();
    row.expandWidth = false;
    row.padding = {};
    button.GetWidget().preferredSize.x = BAR_ICON_BUTTON_WIDTH;
}

Widget& DecoratorKit::CreateBarSeparator(SceneObject& parent) {
    Widget& separator = Widget::Create(parent, "Separator");
    separator.preferredSize.x = BAR_SEPARATOR_WIDTH + 2 * BAR_SEPARATOR_MARGIN;

    Image& line = Image::Create(separator.Object(), "Line", DecoratorColors::BarSeparatorColor);
    line.blocksPointer = false;
    line.GetWidget().Stretch({}, {0.5f, (1 - BAR_SEPARATOR_HEIGHT) / 2}, {0.5f, (1 + BAR_SEPARATOR_HEIGHT) / 2});
    line.GetWidget().size.x = BAR_SEPARATOR_WIDTH;
    return separator;
}

Sprite DecoratorKit::GetBarIcon(std::string_view name) {
    const auto* symbols = Resources::Load<std::map<std::string, std::string, std::less<>>>("HouseDecorateIcons");
    if (!symbols) return {};
    const auto found = symbols->find(name);
    return found == symbols->end() ? Sprite{} : Sprite::Symbol(found->second);
}

void DecoratorKit::SetBarButtonIcon(Image& button, const Sprite& icon) {
    if (SceneObject* picture = button.Object().FindChild(BAR_ICON_CHILD)) picture->Get<Image>()->sprite = icon;
}

} // namespace pimlet
