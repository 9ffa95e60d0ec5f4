/*
 * Builds a panel with one row for each live stop of the building and turns a click, a key or a
 * push of the stick into a ride. The constructor collects the stops first, then creates the
 * widgets, the texts and the first selection, in that order, since each step works on the rows of
 * the one before. From then on the base class calls ReadInput, which refreshes the texts, moves
 * the selection or leaves an answer. A row's index in m_rows is also its number key and is held by
 * its button, so the rows must keep their order while the dialog lives.
 */
#include "decorator/dialogs/elevator_dialog.h"

#include "core/localization/l10n.h"
#include "decorator/kit/decorator_kit.h"
#include "engine/canvas/text/rich_text.h"
#include "engine/input/input.h"
#include "housing/buildings/apartment_elevator.h"
#include "housing/buildings/apartment_hallway.h"
#include "housing/buildings/house_door.h"
#include "housing/client/housing_texts.h"
#include "housing/client/player_locations.h"
#include "housing/housing_manager.h"

namespace pimlet {
namespace {

// The stop with the most apartments decides the width for the whole plate: up to one gives 560,
// two give 900, and more give 1320.
constexpr float PLATE_WIDTH = 560;
constexpr float PLATE_WIDTH_TWO_UNITS = 900;
constexpr float PLATE_WIDTH_GRID = 1320;
constexpr int GRID_COLUMNS = 3;
constexpr float GRID_LINE_HEIGHT = 36;
constexpr float GRID_PADDING = 6;
constexpr float GRID_CELL_GAP = 16;
constexpr float ROW_HEIGHT = 58;
constexpr float BAR_WIDTH = 5;
constexpr float TEXT_LEFT = 68;
constexpr float TEXT_RIGHT = 14;
constexpr int NUMBER_KEYS = 9;

bool IsLocalHome(const HouseDoor* door) {
    return HousingManager::IsInstanced() && HousingManager::Instance()->IsLocalPlayerOwner(door->HouseId());
}

// The current stop's row is orange, on which the accent colours and faint texts would vanish.
struct RowColors {
    // The alpha is the hexadecimal value of a rich text tag: E6 is 230 of 255, about 90 percent,
    // and 99 is 153, or 60 percent.
    std::string_view star, inside, vacantAlpha;

    static RowColors For(bool isCurrent) {
        if (isCurrent) return {"#FFFFFF", "#FFFFFF", "#E6"};
        return {"#FF873C", "#FFB27A", "#99"};
    }
};

// A house without a summary reads as vacant, just like a free one, so a row has a text even before
// the housing data is there.
std::string GetResidentText(const HouseDoor& door, const RowColors& colors) {
    const HousingManager* housing = HousingManager::Instance();
    const HouseSummary* summary = housing ? housing->TryGetSummary(door.HouseId()) : nullptr;
    if (!summary || summary->IsFree()) {
        // The closing tag restores full opacity, or the number of people inside, which GetUnitText
        // appends, would be faint too.
        return fmt::format("<alpha={}>{}<alpha=#FF>", colors.vacantAlpha,
                           L10n::Get(L10n::UI, "housing.elevator.vacant"));
    }
    if (!IsLocalHome(&door)) return RichText::Literal(summary->OwnerName);
    return HousingTexts::Colored(colors.star, "★") + " <b>" + L10n::Get(L10n::UI, "housing.elevator.home") + "</b>";
}

std::string GetUnitText(const HouseDoor& door, bool withNumber, const RowColors& colors) {
    std::string text = (withNumber ? "<b>" + door.UnitLabel() + "</b>  " : "") + GetResidentText(door, colors);
    if (const int inside = PlayerLocations::CountInHouse(door.HouseId()); inside > 0)
        text += "  " + HousingTexts::Colored(colors.inside, "·  " + PlayerLocations::FormatInsideCount(inside));
    return text;
}

// Serves stops with up to two apartments; larger ones have no single label and get their texts
// cell by cell. With two, the second starts at half the width, and there is no room for the mark
// that says the player is here.
std::string GetRowText(const ApartmentElevator& stop, bool isCurrent) {
    const RowColors colors = RowColors::For(isCurrent);
    const std::vector<HouseDoor*> doors = stop.Apartments();
    if (doors.size() >= 2)
        return GetUnitText(*doors[0], true, colors) + "<pos=50%>" + GetUnitText(*doors[1], true, colors);

    const std::string text =
        doors.empty() ? L10n::Get(L10n::UI, "housing.elevator.lobby") : GetUnitText(*doors[0], false, colors);
    return isCurrent ? text + "<alpha=#FF>  ·  " + L10n::Get(L10n::UI, "housing.elevator.here") : text;
}

// Rows have a fixed height, so a long owner name is cut with an ellipsis instead of wrapping.
Label& CreateLine(SceneObject& parent, std::string name, float size) {
    Label& line = DecoratorKit::CreateText(parent, std::move(name), size, Align::Left);
    line.style.wrap = false;
    line.style.overflow = TextOverflow::Ellipsis;
    return line;
}

// The current row has the accent colour itself, so its badge swaps the two colours to stay
// visible.
void CreateBadge(SceneObject& row, const std::string& floor, bool isCurrent) {
    Image& badge = Image::Create(row, "Badge", Color::White());
    DecoratorKit::ApplyPill(badge, isCurrent ? Color::White() : DecoratorColors::AccentColor);
    badge.GetWidget().Place(Align::Left, {8, 0}, {46, 46});

    Label& text = DecoratorKit::CreateText(badge.Object(), "Floor", 22, Align::Center, floor);
    text.style.bold = true;
    text.color = isCurrent ? DecoratorColors::AccentColor : Color::White();
}

Image& CreateSelectBar(SceneObject& row) {
    Image& bar = Image::Create(row, "SelectBar", DecoratorColors::AccentColor, Image::ROUND);
    // Both anchors lie on the left edge, so stretching gives the bar its height but no width. The
    // width is set afterwards, and the pivot at 0 makes it grow to the right.
    Widget& widget = bar.GetWidget().Stretch({0, 0, 8, 8}, {0, 0}, {0, 1});
    widget.pivot.x = 0;
    widget.size.x = BAR_WIDTH;
    return bar;
}

// Gives 1 for up, -1 for down and 0 in between: 0.7 becomes 1 - 0, and -0.7 becomes 0 - 1. Exactly
// 0.5 still counts as centred.
int HeldDirection() {
    const float axis = Input::Axis("UIVertical");
    return (axis > 0.5f) - (axis < -0.5f);
}

// Relies on the digit keys having consecutive values in Key: index 0 is the 1 key and index 8 the
// 9 key.
bool IsNumberPressed(int index) {
    const auto keyAfter = [index](Key first) { return static_cast<Key>(static_cast<int>(first) + index); };
    return Input::Pressed(keyAfter(Key::Digit1)) || Input::Pressed(keyAfter(Key::Keypad1));
}

} // namespace

// The stick's direction is taken at once, so a stick that is already pushed when the dialog opens
// does not move the selection.
ElevatorDialog::ElevatorDialog(SceneObject& host, ApartmentElevator& from)
    : HousingDialog(host, "ElevatorUI", 0.35f), m_from(&from), m_heldDirection(HeldDirection()) {
    size_t units = 0;
    for (const Ref<ApartmentElevator>& stop : from.Building()->Elevators()) {
        // Stops that are gone get no row, so an index counts the live stops and need not match the
        // building's own list.
        if (!stop) continue;
        m_rows.push_back({.stop = stop});
        units = std::max(units, stop->Apartments().size());
    }

    const float width = units > 2 ? PLATE_WIDTH_GRID : units == 2 ? PLATE_WIDTH_TWO_UNITS : PLATE_WIDTH;
    SceneObject& plate = AddPlate("Plate", width, {28, 28, 24, 28}, 8);
    AddTitle(plate, L10n::Get(L10n::UI, "housing.elevator.title"), 34);
    Widget::Create(plate, "Space").preferredSize.y = 6;
    // Runs backwards because the rows are stored from the bottom up, while the column is filled
    // from the top.
    for (int index = RowCount() - 1; index >= 0; --index) CreateRow(plate, index, units < 2 ? 26 : 24);

    RefreshRowTexts();
    Select(GetFirstSelection());
}

void ElevatorDialog::CreateRow(SceneObject& plate, int index, float labelSize) {
    Row& row = m_rows[index];
    row.button = &DecoratorKit::CreateButton(plate, "", ButtonStyle::Normal, [this, index] { RideTo(index); });
    row.button->GetWidget().preferredSize.y = ROW_HEIGHT;

    SceneObject& object = row.button->Object();
    object.SetName("Floor" + row.stop->FloorLabel());
    // The kit's label is centred and cannot hold the badge and the columns, so the row gets its
    // own texts instead.
    object.FindChild("Label")->Destroy();
    Button& button = *object.Get<Button>();
    button.interactable = !IsCurrent(index);
    // The current row is disabled only to refuse clicks. The white tint keeps its accent colour
    // from being dimmed.
    button.tints.disabled = Color::White();

    row.selectBar = &CreateSelectBar(object);
    CreateBadge(object, row.stop->FloorLabel(), IsCurrent(index));
    // Leaves row.label empty, by which RefreshRowTexts tells a grid from a single line.
    if (row.stop->Apartments().size() > 2) return CreateCells(row);
    row.label = &CreateLine(object, "Label", labelSize);
    row.label->GetWidget().Stretch({TEXT_LEFT, TEXT_RIGHT, 0, 0});
}

void ElevatorDialog::CreateCells(Row& row) {
    const std::vector<HouseDoor*> doors = row.stop->Apartments();
    // Rounds up to whole lines. Seven apartments give (7 + 2) / 3 = 3 lines and a height of 3 * 36
    // + 12 = 120, while three give one line, whose 48 is raised to the usual 58.
    const int lines = (static_cast<int>(doors.size()) + GRID_COLUMNS - 1) / GRID_COLUMNS;
    row.button->GetWidget().preferredSize.y = std::max(ROW_HEIGHT, lines * GRID_LINE_HEIGHT + 2 * GRID_PADDING);

    Widget& grid = Widget::Create(row.button->Object(), "Units");
    grid.Stretch({TEXT_LEFT, TEXT_RIGHT, GRID_PADDING, GRID_PADDING});
    const Vec2 cellSize = 1.0f / Vec2(GRID_COLUMNS, lines);
    for (int i = 0; i < std::ssize(doors); ++i) {
        Label& cell = CreateLine(grid.Object(), "Unit" + doors[i]->UnitLabel(), 22);
        const Vec2 corner = Vec2(i % GRID_COLUMNS, lines - 1 - i / GRID_COLUMNS) * cellSize;
        cell.GetWidget().Stretch({0, GRID_CELL_GAP, 0, 0}, corner, corner + cellSize);
        row.cells.push_back(&cell);
    }
}

void ElevatorDialog::RefreshRowTexts() {
    m_locationsVersion = PlayerLocations::Version();
    for (const Row& row : m_rows) {
        if (row.label) row.label->SetText(GetRowText(*row.stop, row.stop == m_from));
        const std::vector<HouseDoor*> doors = row.stop->Apartments();
        const RowColors colors = RowColors::For(row.stop == m_from);
        // Cell and apartment are matched by position, so the stop's list must keep the order and
        // length it had in CreateCells.
        for (size_t i = 0; i < row.cells.size(); ++i) row.cells[i]->SetText(GetUnitText(*doors[i], true, colors));
    }
}

// Home, or else the way out, or else one floor up.
int ElevatorDialog::GetFirstSelection() const {
    for (int index = 0; index < RowCount(); ++index) {
        if (!IsCurrent(index) && std::ranges::any_of(m_rows[index].stop->Apartments(), IsLocalHome)) return index;
    }
    // Row 0 is the way out, and from floor 0 the choice is row 1. The cap keeps a building with
    // one row in range, and with no rows it gives -1, on which ReadInput cancels.
    return std::min(m_from->Floor() == 0 ? 1 : 0, RowCount() - 1);
}

// Repaints every row, which also clears the previous mark. The current stop keeps its accent
// colour and is never marked.
void ElevatorDialog::Select(int index) {
    m_selected = index;
    for (int i = 0; i < RowCount(); ++i) {
        const Color idle = IsCurrent(i) ? DecoratorColors::AccentColor : DecoratorColors::ButtonColor;
        const bool isMarked = i == index && !IsCurrent(i);
        m_rows[i].button->color = isMarked ? DecoratorColors::ElevatorSelectedColor : idle;
        m_rows[i].selectBar->Object().SetActive(isMarked);
    }
}

// Steps over the current stop: from row 0 with the player at row 1, up leads to row 2. If nothing
// is left in that direction, the selection stays, without wrapping round.
void ElevatorDialog::MoveSelection(int direction) {
    for (int index = m_selected + direction; index >= 0 && index < RowCount(); index += direction) {
        if (!IsCurrent(index)) return Select(index);
    }
}

void ElevatorDialog::RideTo(int index) {
    // Runs after the dialog has been destroyed, so it captures the two stops and not this. Either
    // may be gone by then, hence the check.
    Answer([from = m_from, to = m_rows[index].stop] {
        if (from && to) from->Ride(*to);
    });
}

bool ElevatorDialog::StillApplies(Vec3 avatarPosition) const {
    return m_from && m_from->Building() && m_from->Building()->Contains(avatarPosition);
}

void ElevatorDialog::ReadInput() {
    if (m_locationsVersion != PlayerLocations::Version()) RefreshRowTexts();

    const int held = HeldDirection();
    // Counts only a change of direction: holding the stick up gives 1 in the first frame and 0 in
    // the next ones, and going straight from up to down gives -1.
    const int pushed = std::exchange(m_heldDirection, held) == held ? 0 : held;
    if (pushed > 0 || Input::Pressed(Key::Up) || Input::Pressed(Key::W) || Input::Pressed(Key::Z)) {
        MoveSelection(1);
    } else if (pushed < 0 || Input::Pressed(Key::Down) || Input::Pressed(Key::S)) {
        MoveSelection(-1);
    }

    for (int index = 0; index < std::min(RowCount(), NUMBER_KEYS); ++index) {
        // Returns at once, so that a confirm key pressed in the same frame cannot replace this
        // answer with the selected row.
        if (IsNumberPressed(index) && !IsCurrent(index)) return RideTo(index);
    }
    if (IsConfirmPressed() || Input::Pressed(Key::Enter) || Input::Pressed(Key::KeypadEnter)) {
        m_selected >= 0 ? RideTo(m_selected) : Cancel();
    } else if (IsCancelPressed()) {
        Cancel();
    }
}

} // namespace pimlet
