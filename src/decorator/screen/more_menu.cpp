/*
 * Builds a popup out of one layer that holds a clear, clickable image and a panel whose column
 * takes the rows and separators. The layer's active flag is the whole open state, so opening and
 * closing never rebuild a row. A row closes the menu before it runs its action, and toggling also
 * puts the panel under the button it is given.
 */
#include "decorator/screen/more_menu.h"

#include "decorator/screen/screen_parts.h"

namespace pimlet {
namespace {

constexpr float MENU_FONT_SIZE = 24, MENU_ROW_HEIGHT = 46, MENU_ROW_PADDING = 16, MENU_KEY_GAP = 36;
constexpr float MENU_MIN_WIDTH = 300, MENU_ICON_SIZE = 28, MENU_ICON_GAP = 12, MENU_GAP = 8;

constexpr Color Veiled(float alpha) {
    return Color::White().WithAlpha(alpha);
}

} // namespace

MoreMenu::MoreMenu(SceneObject& root) {
    m_layer = &Widget::Create(root, "MoreMenu").Object();
    auto& outside = Image::Create(*m_layer, "Outside", Color::Clear()).Object().Add<PointerTarget>();
    outside.PointerClicked.Connect(&outside, [this](const PointerEvent&) { CloseMenu(); });

    m_panel = &Widget::Create(*m_layer, "Panel").Place(Align::Center, {}, {});
    m_panel->pivot = {1, 1};
    m_panel->fitWidth = m_panel->fitHeight = true;
    DecoratorKit::AddPanelImage(m_panel->Object(), DecoratorColors::MenuColor, true);
    StackLayout::AddColumn(m_panel->Object(), 2, Insets::All(8));
    CloseMenu();
}

void MoreMenu::CreateMenuRow(const Row& row) {
    // The row is captured by value, because the caller's Row may be gone by the time of a click.
    Image& image = DecoratorKit::CreateButton(m_panel->Object(), row.label, ButtonStyle::Normal, [this, row] {
        CloseMenu();
        row.action();
    });
    image.color = Color::White();
    image.tint = Veiled(0);
    ButtonOf(image).tints = {Veiled(0), Veiled(0.14f), Veiled(0.24f), Veiled(0), Veiled(0), 0.05f};

    const float labelStart = MENU_ROW_PADDING + MENU_ICON_SIZE + MENU_ICON_GAP;
    Label& label = LabelOf(image);
    label.style = {.size = MENU_FONT_SIZE, .wrap = false};
    label.color = row.color;
    label.GetWidget().Stretch({labelStart, 0, 0, 0});
    // A label 100 wide needs 56 + 100 + 16 = 172. A key 60 wide adds 60 + 36, which makes 268, and
    // the minimum lifts that to 300.
    float width = labelStart + label.PreferredSize().x + MENU_ROW_PADDING;

    Image& icon = CreateDecal(image.Object(), "Icon", row.color);
    icon.sprite = DecoratorKit::GetBarIcon(row.icon);
    icon.GetWidget().Place(Align::Left, {MENU_ROW_PADDING, 0}, Vec2{MENU_ICON_SIZE});

    if (!row.key.empty()) {
        Label& key = CreateLine(image.Object(), "Key", 20, Align::Right, row.key, 0.55f);
        key.GetWidget().Stretch({0, MENU_ROW_PADDING, 0, 0});
        width += key.PreferredSize().x + MENU_KEY_GAP;
    }
    SetFixedSize(image.GetWidget(), {std::max(width, MENU_MIN_WIDTH), MENU_ROW_HEIGHT});
}

void MoreMenu::CreateSeparator() {
    Widget& separator = Widget::Create(m_panel->Object(), "Separator");
    separator.preferredSize.y = 11;
    CreateDecal(separator.Object(), "Line", Veiled(0.18f)).GetWidget().Stretch({8, 8, 5, 5});
}

void MoreMenu::ToggleMenu(const Widget& button) {
    m_layer->SetActive(!IsMenuOpen());
    const Widget& layer = *m_panel->Parent();
    const Rect under = button.RectIn(layer);
    // The panel's pivot is its top right corner, so that corner meets the button's right edge, 8
    // units below it. The panel is anchored at the layer's center, hence the subtraction.
    m_panel->position = Vec2{under.max.x, under.min.y - MENU_GAP} - layer.LocalRect().Center();
}

} // namespace pimlet
