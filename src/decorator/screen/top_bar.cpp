/*
 * Lays out a bar with two groups, the title and count growing from the left edge and the buttons
 * growing from the right. The parts are built once, and each update then refreshes the count, the
 * state of the buttons and the fit. Undo and redo go straight to the editor, while the other
 * buttons run the actions handed in. The snap button and the fit remember what they last showed,
 * so their work is skipped until the state or the bar's width changes.
 */
#include "decorator/screen/top_bar.h"

#include "decorator/kit/decorator_tooltip.h"
#include "decorator/placement/room_editor.h"
#include "decorator/screen/screen_parts.h"

namespace pimlet {
namespace {

using Kit = DecoratorKit;

constexpr float COUNTER_MIN_WIDTH = 84;
constexpr float MORE_DOT_SIZE = 6, MORE_DOT_STEP = 10;
constexpr float DISABLED_ALPHA = 0.45f;
constexpr float TOP_BAR_GAP = 24, TOP_BAR_NAME_MIN_WIDTH = 180, TOP_BAR_MIN_SCALE = 0.7f;

} // namespace

TopBar::TopBar(SceneObject& root, const std::string& houseName, RoomEditor& editor, const Actions& actions)
    : m_editor(editor) {
    m_bar = &Kit::CreatePanel(root, "TopBar", {0, 1}, {0.5f, 1}, {0, -BAR_MARGIN}, {-2 * BAR_MARGIN, TOP_BAR_HEIGHT});
    // Anchored to both sides, the bar adds its own width to the parent's: on a canvas 1920 wide,
    // -24 gives 1896.
    m_bar->anchorMax.x = 1;
    BuildTitle(houseName);
    BuildActions(actions);
}

// `side` is 0 for the left and 1 for the right.
Widget& TopBar::CreateGroup(std::string name, float side, float spacing, Insets padding) {
    Widget& group = Widget::Create(m_bar->Object(), std::move(name)).Stretch({}, {side, 0}, {side, 1});
    // With the pivot on its own side, a group grows toward the middle and stays at its edge when
    // it is scaled down.
    group.pivot.x = side;
    group.fitWidth = true;
    StackLayout::AddRow(group.Object(), spacing, padding).expandHeight = true;
    return group;
}

void TopBar::BuildTitle(const std::string& houseName) {
    m_left = &CreateGroup("Left", 0, 14, {18, 18, 8, 8});
    m_name = &CreateLine(m_left->Object(), "Name", 30, Align::Left, houseName);
    m_name->style.bold = true;
    // Tags in a house's name show as typed instead of being read as markup.
    m_name->style.rich = false;
    m_name->style.overflow = TextOverflow::Ellipsis;

    Image& counter = Image::Create(m_left->Object(), "Counter", {});
    Kit::ApplyStyle(counter, ButtonStyle::Normal);
    StackLayout::AddRow(counter.Object(), 0, {14, 14, 4, 4}).align = Align::Center;
    counter.GetWidget().minSize.x = COUNTER_MIN_WIDTH;
    m_countText = &CreateLine(counter.Object(), "Count", 26, Align::Center);
    m_countText->style.bold = true;
}

void TopBar::BuildActions(const Actions& actions) {
    m_actions = &CreateGroup("Actions", 1, 10, {0, 8, 8, 8});
    SceneObject& row = m_actions->Object();

    // As wide as the longer of its labels, so that nothing moves when it is switched.
    m_snapButton = &Kit::CreateBarButton(row, "", ButtonStyle::Normal, actions.toggleSnap, Kit::GetBarIcon("Magnet"));
    const Label& label = LabelOf(*m_snapButton);
    // Measure covers the text alone, so the padding on both sides, the icon and its gap are added.
    m_snapButton->GetWidget().minSize.x =
        std::max(label.Measure(EditorText("snap_on")).x, label.Measure(EditorText("snap_off")).x) +
        2 * Kit::BAR_BUTTON_PADDING + Kit::BAR_ICON_SIZE + Kit::BAR_ICON_GAP;

    m_undoButton = &Kit::CreateIconBarButton(row, Kit::GetBarIcon("Undo"), false, [this] { m_editor.Undo(); });
    m_undoButton->Object().SetName("Undo");
    // Both buttons use the same icon, and the flag is what tells them apart.
    m_redoButton = &Kit::CreateIconBarButton(row, Kit::GetBarIcon("Undo"), true, [this] { m_editor.Redo(); });
    m_redoButton->Object().SetName("Redo");

    Kit::CreateBarSeparator(row);
    BuildMoreButton(actions.toggleMenu);
    Kit::CreateBarButton(row, EditorText("cancel"), ButtonStyle::Normal, actions.cancel).Object().SetName("Cancel");
    Kit::CreateBarButton(row, EditorText("save"), ButtonStyle::Primary, actions.save).Object().SetName("Save");
}

void TopBar::BuildMoreButton(Kit::Action toggleMenu) {
    m_moreButton = &Kit::CreateBarButton(m_actions->Object(), "", ButtonStyle::Normal, std::move(toggleMenu));
    m_moreButton->Object().SetName("More");
    Kit::HideBarLabel(*m_moreButton);

    // The dots stand where another button has its icon, and are given that icon's width in the
    // row.
    Widget& dots = Widget::Create(m_moreButton->Object(), "Dots");
    dots.preferredSize.x = Kit::BAR_ICON_SIZE;
    // Centers at -10, 0 and 10 with dots 6 wide leave gaps of 4 and span 26 in all.
    for (const float x : {-MORE_DOT_STEP, 0.0f, MORE_DOT_STEP}) {
        Image& dot = CreateDecal(dots.Object(), "Dot", Color::White(), Image::ROUND);
        dot.GetWidget().Place(Align::Center, {x, 0}, Vec2{MORE_DOT_SIZE});
    }
}

void TopBar::AddTooltips(DecoratorTooltip& tooltip) {
    tooltip.AddTooltip(*m_snapButton, EditorText("tip_snap"));
    tooltip.AddTooltip(*m_undoButton, EditorText("undo") + "  (Ctrl+Z)");
    tooltip.AddTooltip(*m_redoButton, EditorText("redo") + "  (Ctrl+Y)");
}

void TopBar::Update(bool snapOn, bool menuOpen) {
    m_countText->SetText(
        fmt::format("{} / {}", m_editor.Draft().Items().size(), m_editor.Room().Interior().MaxItems()));
    // This runs on every update, so the buttons follow changes to the history that came from
    // elsewhere, such as a shortcut.
    SetAvailable(*m_undoButton, m_editor.CanUndo(), DISABLED_ALPHA);
    SetAvailable(*m_redoButton, m_editor.CanRedo(), DISABLED_ALPHA);
    Kit::ApplyStyle(*m_moreButton, menuOpen ? ButtonStyle::Selected : ButtonStyle::Normal);
    // The exchange stores the new state and yields the old one. It starts empty, which equals
    // neither true nor false, so the first update always fills in the label that was created
    // blank.
    if (std::exchange(m_shownSnap, snapOn) != snapOn) RefreshSnapButton(snapOn);
    FitTopBar();
}

void TopBar::RefreshSnapButton(bool snapOn) {
    Kit::ApplyStyle(*m_snapButton, snapOn ? ButtonStyle::Selected : ButtonStyle::Normal);
    Kit::SetBarButtonIcon(*m_snapButton, Kit::GetBarIcon(snapOn ? "Magnet" : "Free"));
    LabelOf(*m_snapButton).SetText(EditorText(snapOn ? "snap_on" : "snap_off"));
}

// The name gives way first, and only then does everything get smaller.
void TopBar::FitTopBar() {
    const float width = m_bar->Size().x;
    // A bar that is not laid out yet has no width to fit. The remembered width starts at -1, so
    // the first real width always passes, and later changes under half a unit are ignored.
    if (width <= 0 || std::abs(width - m_topBarFitWidth) < 0.5f) return;
    m_topBarFitWidth = width;

    Widget& name = m_name->GetWidget();
    // The last cut has to go first, or the name would be measured at its shortened width and could
    // never grow back. The layout then runs at once because the sizes are read just below.
    name.preferredSize.x = name.minSize.x = Widget::UNSET;
    m_bar->LayOutNow();
    const float available = width - TOP_BAR_GAP;
    const float wanted = m_left->Size().x + m_actions->Size().x;
    // With 1000 available, 1200 wanted and a name 300 wide, the overflow is 200 but the name can
    // give only 120. It ends at 180, and the scale becomes 1000 / 1080, about 0.93. A name 500
    // wide gives the full 200, and the scale stays 1. When everything fits, or the name is already
    // under 180, the cut is 0.
    const float cut = std::max(std::min(wanted - available, name.Size().x - TOP_BAR_NAME_MIN_WIDTH), 0.0f);
    if (cut > 0) name.preferredSize.x = name.minSize.x = name.Size().x - cut;

    // The scale never goes above 1, so spare room does not enlarge the groups, and it stops at 0.7
    // however narrow the bar is.
    const Vec3 scale{std::clamp(available / (wanted - cut), TOP_BAR_MIN_SCALE, 1.0f)};
    m_left->Object().SetLocalScale(scale);
    m_actions->Object().SetLocalScale(scale);
}

} // namespace pimlet
