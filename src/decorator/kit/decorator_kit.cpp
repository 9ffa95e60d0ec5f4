/*
 * Builds the widgets shared by the editor and the housing dialogs, and supplies their icons.
 * CreateButton is the base of the button functions: a bar button is one with a row layout and
 * perhaps an icon, and an icon button is a bar button with its label hidden. Later changes find
 * the label by type and the icon by its child name, so both must stay children of the button. Two
 * icons are drawn pixel by pixel on first use and kept, and the others are symbols looked up by
 * name.
 */
#include "decorator/kit/decorator_kit.h"

#include "engine/base/application.h"
#include "engine/base/process_wide.h"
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

// Inactive labels count too, so a label hidden by HideBarLabel is still found. Gives null once the
// label has been removed.
Label* LabelOf(const Image& button) {
    return button.Object().GetInChildren<Label>(Inactive::Include);
}

// The icon font has no magnet, so it is drawn here: a horseshoe whose poles point up, with a line across each pole,
// and for free placement a stroke through it.
constexpr int MAGNET_SIZE = 64;
// Index 0 is the plain magnet and index 1 the crossed one. Each stays empty until MagnetIcon first
// needs it.
ProcessWide<std::array<Sprite, 2>> s_magnets;

// Works with the distance to the shape's edge, negative inside. At (32, 10) the distance from the
// bend is 16, so the result is max(16 - 23, 10 - 16) = -6, well inside the arc. At (32, 40),
// between the poles, it is 10, and nothing is drawn.
float MagnetCoverage(Vec2 point, bool crossed) {
    constexpr Vec2 BEND{32, 26};
    constexpr float OUTER = 23, INNER = 10, POLE_TOP = 56, POLE_LINE = 47, LINE_HALF = 1.5f;
    const float fromBend = glm::length(point - BEND);
    float distance = std::max(fromBend - OUTER, INNER - fromBend);
    // Above the bend the ring goes over into two straight poles, from 10 to 23 pixels either side
    // of the middle, cut off at the top.
    if (point.y > BEND.y) {
        const float fromMiddle = std::abs(point.x - BEND.x);
        distance = std::max({INNER - fromMiddle, fromMiddle - OUTER, point.y - POLE_TOP});
    }
    // The edge fades over one pixel: distance -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0. The
    // second factor cuts the line across the poles, empty up to 1 pixel from its middle and full
    // again from 2.
    float coverage = Clamp01(0.5f - distance) * Clamp01(std::abs(point.y - POLE_LINE) - LINE_HALF + 0.5f);
    if (!crossed) return coverage;

    // Along the diagonal from bottom left to top right, with a gap on either side of the stroke.
    const float across = std::abs(point.x - point.y) / std::sqrt(2.0f);
    const bool onStroke = point.x > 6 && point.x < MAGNET_SIZE - 6;
    // Clears the magnet up to 5.5 pixels from the diagonal. The stroke itself fades out at 3.5,
    // which leaves a gap of 2 pixels on each side.
    coverage *= Clamp01(across - 5.5f);
    return std::max(coverage, onStroke ? Clamp01(3.5f - across) : 0.0f);
}

Sprite DrawMagnet(bool crossed) {
    auto texture = std::make_shared<Texture>(MAGNET_SIZE, MAGNET_SIZE);
    texture->SetName(crossed ? "DecoratorFreeIcon" : "DecoratorMagnetIcon");
    for (int y = 0; y < MAGNET_SIZE; ++y) {
        for (int x = 0; x < MAGNET_SIZE; ++x) {
            // Half a pixel is added to sample the pixel's centre. The colour stays white and only
            // the alpha varies, so the image's colour can tint the icon.
            const float coverage = MagnetCoverage(Vec2(x, y) + 0.5f, crossed);
            texture->SetPixel(x, y, glm::u8vec4(255, 255, 255, static_cast<uint8_t>(coverage * 255)));
        }
    }
    return {.texture = std::move(texture)};
}

Sprite MagnetIcon(bool crossed) {
    Sprite& icon = (*s_magnets)[crossed ? 1 : 0];
    if (!icon) icon = DrawMagnet(crossed);
    return icon;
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
    // With both anchors on one point the panel does not stretch with its parent, and size is its
    // real size.
    panel.anchorMin = panel.anchorMax = anchor;
    panel.pivot = pivot;
    panel.position = position;
    panel.size = size;
    AddPanelImage(panel.Object(), DecoratorColors::PanelColor, true);
    return panel;
}

Image& DecoratorKit::AddPanelImage(SceneObject& object, Color color, bool blocksPointer) {
    // Reuses an image the object already has, so a second call restyles the panel instead of
    // adding another image.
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
    // Without this the layout would place the background as one more item in the row. As the first
    // sibling it lies behind the others.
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
    // An empty action connects nothing, which leaves a button that can be clicked without effect.
    if (onClick) button.Clicked.Connect(&button, std::move(onClick));
    // Has to follow the creation of the label, whose colour it sets along with the image's.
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
    // Without an icon the label takes the whole width. With one it keeps its own, so that icon and
    // label stay together in the middle.
    row.expandWidth = !icon;
    row.expandHeight = true;
    if (!icon) return button;

    Image& picture = Image::Create(button.Object(), std::string(BAR_ICON_CHILD), Color::White());
    picture.Object().MoveToFirstSibling();
    picture.sprite = icon;
    picture.keepAspect = true;
    // Lets the pointer through to the button underneath.
    picture.blocksPointer = false;
    // Minimum and preferred width are equal, so a long label cannot squeeze the icon.
    picture.GetWidget().minSize.x = picture.GetWidget().preferredSize.x = BAR_ICON_SIZE;
    return button;
}

Image& DecoratorKit::CreateIconBarButton(SceneObject& parent, const Sprite& icon, bool mirrored, Action onClick) {
    Image& button = CreateBarButton(parent, "", ButtonStyle::Normal, std::move(onClick), icon);
    HideBarLabel(button);
    // With an empty icon there is no picture child, and nothing to mirror.
    if (SceneObject* picture = button.Object().FindChild(BAR_ICON_CHILD); picture && mirrored)
        picture->SetLocalScale({-1, 1, 1});
    return button;
}

// Expects a button from CreateBarButton, since it uses the label and the row layout without
// checking. The label is only hidden, because ApplyStyle and others still look for it.
void DecoratorKit::HideBarLabel(Image& button) {
    LabelOf(button)->Object().SetActive(false);
    StackLayout& row = *button.Object().Get<StackLayout>();
    row.expandWidth = false;
    row.padding = {};
    button.GetWidget().preferredSize.x = BAR_ICON_BUTTON_WIDTH;
}

Widget& DecoratorKit::CreateBarSeparator(SceneObject& parent) {
    Widget& separator = Widget::Create(parent, "Separator");
    // The width includes the margins: 2 + 2 * 6 = 14, with the line in the middle.
    separator.preferredSize.x = BAR_SEPARATOR_WIDTH + 2 * BAR_SEPARATOR_MARGIN;

    Image& line = Image::Create(separator.Object(), "Line", DecoratorColors::BarSeparatorColor);
    line.blocksPointer = false;
    // A height of 0.6 puts the anchors at 0.2 and 0.8 of the parent. They share the same x, so the
    // width has to be set separately afterwards.
    line.GetWidget().Stretch({}, {0.5f, (1 - BAR_SEPARATOR_HEIGHT) / 2}, {0.5f, (1 + BAR_SEPARATOR_HEIGHT) / 2});
    line.GetWidget().size.x = BAR_SEPARATOR_WIDTH;
    return separator;
}

// A missing table or an unknown name gives an empty sprite, which CreateBarButton takes as a
// button without an icon.
Sprite DecoratorKit::GetBarIcon(std::string_view name) {
    if (name == "Magnet" || name == "Free") return MagnetIcon(name == "Free");
    const auto* symbols = Resources::Load<std::map<std::string, std::string, std::less<>>>("HouseDecorateIcons");
    if (!symbols) return {};
    const auto found = symbols->find(name);
    return found == symbols->end() ? Sprite{} : Sprite::Symbol(found->second);
}

void DecoratorKit::SetBarButtonIcon(Image& button, const Sprite& icon) {
    // Only replaces the picture of a button that was made with an icon. On one without, the call
    // does nothing, and the layout stays as it was.
    if (SceneObject* picture = button.Object().FindChild(BAR_ICON_CHILD)) picture->Get<Image>()->sprite = icon;
}

} // namespace pimlet
