/*
 * Writes a presenter's values into two parallel sets of labels and images, of which SetLod shows
 * at most one. m_lod is the gate: near texts and the far timer are written only while their view
 * shows, whereas state colours and far rows are written at any detail. A view that has just been
 * shown may therefore hold old content and has to be filled again. Rows are gathered once from the
 * rosters' children in OnCreate, and SetRow then addresses them by index.
 */
#include "minigames/scoreboard/mini_game_board_view.h"

#include "engine/base/text.h"
#include "engine/canvas/image.h"
#include "engine/canvas/label.h"
#include "engine/content/fields.h"

namespace pimlet {
namespace {

// A name this long has the widest bar.
constexpr float LONG_NAME = 14;

// Null when the child is missing as well as when it lacks the component, so GatherRows needs one
// test for both.
template <class T>
T* PartOf(SceneObject& row, std::string_view name) {
    SceneObject* child = row.FindChild(name);
    return child ? child->Get<T>() : nullptr;
}

} // namespace

void MiniGameBoardView::Describe(Fields& fields) {
    fields.Required("visuals", m_visuals).Required("pillImage", m_pillImage).Required("pillText", m_pillText);
    fields.Required("heroCard", m_heroCard).Required("heroLabel", m_heroLabel);
    fields.Required("heroValue", m_heroValue).Required("heroSub", m_heroSub);
    fields.Required("rosterTitle", m_rosterTitle).Required("rosterCount", m_rosterCount).Required("rows", m_roster);
    fields.Required("far", m_far).Required("farPill", m_farPill).Required("farPillLabel", m_farPillLabel);
    fields.Required("farHeroCard", m_farHeroCard).Required("farHeroValue", m_farHeroValue);
    fields.Required("farTimer", m_farTimer).Required("farRows", m_farRoster);
    fields("accentGraphics", m_accentGraphics)("colors", m_colors);
    fields("heroValueMinSize", m_heroValueMinSize)("heroValueFitMargin", m_heroValueFitMargin);
    fields("punchDuration", m_punchDuration)("punchAmount", m_punchAmount)("rankWidth", m_rankWidth);
    fields("farTimerTextSize", m_farTimerTextSize)("farTimerNumberSize", m_farTimerNumberSize);
    fields("farBarMinWidth", m_farBarMinWidth)("farBarMaxWidth", m_farBarMaxWidth);
}

void MiniGameBoardView::OnCreate() {
    // Comes first, because the loops below hide what it has gathered.
    GatherRows();
    for (const Row& row : m_rows) row.root->SetActive(false);
    for (const FarRow& row : m_farRows) row.root->SetActive(false);
    // Both views start inactive to match m_lod, which starts as Hidden.
    m_visuals->SetActive(false);
    m_far->SetActive(false);
    // Only the hue is replaced: each graphic keeps the alpha it was authored with.
    for (const Ref<Graphic>& graphic : m_accentGraphics) graphic->color = m_colors.accent.WithAlpha(graphic->color.a);
}

// The order of the children gives the rows their indices. A child that lacks a part is skipped,
// and those after it move up by one. The lists are appended to and not cleared, so a second call
// would enter each row twice.
void MiniGameBoardView::GatherRows() {
    for (SceneObject* child : m_roster->Children()) {
        const Row row{child, PartOf<Label>(*child, "Rank"), PartOf<Label>(*child, "Name")};
        if (row.rank && row.name) m_rows.push_back(row);
    }
    for (SceneObject* child : m_farRoster->Children()) {
        const FarRow row{child, PartOf<Image>(*child, "Dot"), PartOf<Image>(*child, "Bar")};
        if (row.dot && row.bar) m_farRows.push_back(row);
    }
}

void MiniGameBoardView::SetLod(Lod lod) {
    m_lod = lod;
    m_visuals->SetActive(lod == Lod::Near);
    m_far->SetActive(lod == Lod::Far);
}

void MiniGameBoardView::SetState(StateTone tone, const std::string& label) {
    const Color color = m_colors.OfTone(tone), background = m_colors.TintedBackground(tone);
    // Colours go to both views whatever the detail, so only the label's text depends on the near
    // view.
    m_pillImage->color = m_heroCard->color = m_farPill->color = m_farHeroCard->color = background;
    m_pillText->color = m_farPillLabel->color = m_farHeroValue->color = color;
    SetNearText(*m_pillText, label);
}

void MiniGameBoardView::SetHeroLabel(const std::string& text) {
    SetNearText(*m_heroLabel, text);
}

void MiniGameBoardView::SetHeroSub(const std::string& text) {
    SetNearText(*m_heroSub, text);
}

void MiniGameBoardView::SetHeroValueStyle(float size, ValueTint tint, bool fit) {
    if (m_lod != Lod::Near) return;
    // Without fit, margin and minimum size go back to 0, because the same label serves phases that
    // fit their value and phases that don't.
    const float margin = fit ? m_heroValueFitMargin : 0;
    m_heroValue->style.size = size;
    m_heroValue->style.minSize = fit ? m_heroValueMinSize : 0;
    m_heroValue->padding = {margin, margin, 0, 0};
    m_heroValue->color = m_colors.OfValue(tint);
}

void MiniGameBoardView::SetHeroValueText(const std::string& text) {
    SetNearText(*m_heroValue, text);
}

void MiniGameBoardView::SetHeroValueNumber(int number) {
    SetHeroValueText(std::to_string(number));
}

void MiniGameBoardView::SetHeroValueFraction(int numerator, int denominator) {
    SetHeroValueText(fmt::format("{}/{}", numerator, denominator));
}

void MiniGameBoardView::PunchHero() {
    if (m_lod != Lod::Near) return;
    // An earlier punch must end first, or two routines would set the scale of the same label.
    m_punch.Stop();
    m_punch = StartRoutine(Punch());
}

// The extra scale falls with the square of the time left. With the defaults it starts at 1.3, and
// after 0.15 of 0.3 seconds half is left, which gives 1 + 0.3 * 0.25 = 1.075. A duration of 0
// skips the loop, and with it the division.
Routine MiniGameBoardView::Punch() {
    for (float time = 0; time < m_punchDuration; time += Clock::UnscaledDeltaTime()) {
        const float left = 1 - time / m_punchDuration;
        m_heroValue->Object().SetLocalScale(Vec3{1 + m_punchAmount * left * left});
        co_await NextFrame();
    }
    // The loop ends without reaching a scale of exactly 1, so it is set here.
    m_heroValue->Object().SetLocalScale(Vec3{1});
}

void MiniGameBoardView::SetFarTimerText(const std::string& text) {
    SetFarTimer(text, m_farTimerTextSize);
}

void MiniGameBoardView::SetFarTimerNumber(int number) {
    SetFarTimer(std::to_string(number), m_farTimerNumberSize);
}

void MiniGameBoardView::SetFarTimer(const std::string& text, float size) {
    if (m_lod != Lod::Far) return;
    // The timer takes the place of the block that stands for the hero value; ClearFarTimer swaps
    // them back.
    m_farHeroValue->Object().SetActive(false);
    m_farTimer->Object().SetActive(true);
    m_farTimer->style.size = size;
    m_farTimer->SetText(text);
}

// Has no test of the detail, so a timer left from an earlier far view is removed even while the
// near view shows.
void MiniGameBoardView::ClearFarTimer() {
    m_farTimer->Object().SetActive(false);
    m_farHeroValue->Object().SetActive(true);
}

void MiniGameBoardView::SetRosterTitle(const std::string& text) {
    SetNearText(*m_rosterTitle, text);
}

void MiniGameBoardView::SetRosterCount(int count, int capacity) {
    SetNearText(*m_rosterCount, fmt::format("{} / {}", count, capacity));
}

void MiniGameBoardView::SetRow(int index, RowKind kind, int number, const std::string& playerName, bool isLocal) {
    // The near rows set the limit for both views: a far row beyond their number is not filled.
    if (index < 0 || index >= std::ssize(m_rows)) return;
    if (index < std::ssize(m_farRows)) SetFarRow(m_farRows[index], kind, number, playerName, isLocal);
    if (m_lod != Lod::Near) return;

    const Row& row = m_rows[index];
    row.root->SetActive(kind != RowKind::Hidden);
    if (kind == RowKind::Hidden) return;

    // Relies on the order of BoardRowKind: Slot, Ghost, Rank and Racing come before Alive and have
    // a rank column, while Alive and Out have none. A new kind must be placed with this in mind.
    const bool showsRank = kind < RowKind::Alive;
    row.rank->Object().SetActive(showsRank);
    row.rank->SetText(kind == RowKind::Racing ? "-" : std::to_string(number));
    row.rank->color = m_colors.OfRank(kind, number);
    // Without a rank the name moves left into the column that has become free.
    row.name->padding.left = showsRank ? m_rankWidth : 0;
    row.name->SetText(playerName);
    row.name->color = m_colors.OfName(kind, isLocal);
}

void MiniGameBoardView::SetFarRow(FarRow& row, RowKind kind, int number, const std::string& playerName,
                                  bool isLocal) const {
    row.root->SetActive(kind != RowKind::Hidden);
    if (kind == RowKind::Hidden) return;
    row.dot->color = m_colors.OfFarDot(kind, number);
    row.bar->color = m_colors.OfFarBar(kind, isLocal);
    const float length = static_cast<float>(Utf16Length(playerName));
    // The bar's width stands for the name's length: with the defaults, 7 units are half of
    // LONG_NAME and give 40 + 110 * 0.5 = 95.
    row.bar->GetWidget().size.x = Lerp(m_farBarMinWidth, m_farBarMaxWidth, length / LONG_NAME);
}

void MiniGameBoardView::HideRowsFrom(int index) {
    // Goes through SetRow so that the far rows are hidden too. An index at or past the end does
    // nothing.
    for (; index < std::ssize(m_rows); ++index) SetRow(index, RowKind::Hidden, 0, {}, false);
}

// A label that is given the text it has keeps its layout, so this costs one comparison.
void MiniGameBoardView::SetNearText(Label& label, const std::string& text) const {
    if (m_lod == Lod::Near) label.SetText(text);
}

} // namespace pimlet
