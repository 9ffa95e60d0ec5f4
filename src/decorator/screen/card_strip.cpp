/*
 * Builds a row of cards that scrolls sideways, with an arrow at each end. A click on an arrow does
 * not move the row itself: ScrollCatalogBy sets a target from 0 to 1, and UpdateCatalogScroll,
 * which has to be called regularly, glides towards it. The same update dims an arrow that has
 * nowhere to go. ClearCatalog empties the row and forgets the target, ready for other cards.
 */
#include "decorator/screen/card_strip.h"

#include "decorator/screen/screen_parts.h"

namespace pimlet {
namespace {

constexpr float CATALOG_ARROW_WIDTH = 34, CATALOG_ARROW_GAP = 6;
constexpr float CATALOG_ARROW_STEP = 4; // cards
constexpr float CATALOG_SCROLL_SHARPNESS = 14;
constexpr float WHEEL_STEP = 40;
constexpr float AT_END = 0.001f;
constexpr float UNAVAILABLE_ALPHA = 0.3f;

// It points down until it is turned.
void AddChevron(SceneObject& parent, float angle, float scale) {
    SceneObject& chevron = Widget::Create(parent, "Chevron").Place(Align::Center, {}, {}).Object();
    chevron.SetLocalRotation(FromEuler(0, 0, angle));
    chevron.SetLocalScale(Vec3{scale});
    // Two strokes tilted 40 degrees in opposite directions form the chevron.
    for (const float side : {-1.0f, 1.0f}) {
        Image& stroke = CreateDecal(chevron, "Stroke", Color::White(), Image::ROUND);
        stroke.GetWidget().Place(Align::Center, {3.6f * side, 0}, {11, 3});
        stroke.Object().SetLocalRotation(FromEuler(0, 0, 40 * side));
    }
}

} // namespace

ScrollView& AddScrollingRow(Widget& widget, float spacing) {
    // Clear, but there to be dragged.
    Image& viewport = Image::Create(widget.Object(), "Viewport", Color::Clear());
    viewport.GetWidget().clip = true;

    Widget& content = Widget::Create(viewport.Object(), "Content").Stretch({}, {0, 0}, {0, 1});
    // Held at its left edge, the content grows to the right with its cards.
    content.pivot.x = 0;
    content.fitWidth = true;
    StackLayout::AddRow(content.Object(), spacing).expandHeight = true;

    auto& scroll = widget.Object().Add<ScrollView>();
    scroll.content = &content;
    scroll.vertical = false;
    scroll.wheelStep = WHEEL_STEP;
    return scroll;
}

CardStrip::CardStrip(SceneObject& dock, Insets margin) {
    const float arrow = CATALOG_ARROW_WIDTH + CATALOG_ARROW_GAP;
    const Insets between{margin.left + arrow, margin.right + arrow, margin.top, margin.bottom};
    m_scroll = &AddScrollingRow(Widget::Create(dock, "Items").Stretch(between), CARD_SPACING);
    m_leftArrow = &CreateCatalogArrow(dock, margin, -1);
    m_rightArrow = &CreateCatalogArrow(dock, margin, 1);
}

Image& CardStrip::CreateCatalogArrow(SceneObject& dock, Insets margin, int direction) {
    // The handler keeps `this`, so the strip must stay at its address while the arrows can be
    // clicked.
    Image& arrow = DecoratorKit::CreateButton(dock, "", ButtonStyle::Normal, [=, this] { ScrollCatalogBy(direction); });
    arrow.Object().SetName(direction < 0 ? "ScrollLeft" : "ScrollRight");
    // Both anchors lie on one edge of the dock, so the width comes from a negative inset: with
    // margins of 10, the arrow runs from 10 to 44 inside that edge.
    const float side = direction < 0 ? 0 : 1;
    (direction < 0 ? margin.right : margin.left) = -(margin.left + CATALOG_ARROW_WIDTH);
    arrow.GetWidget().Stretch(margin, {side, 0}, {side, 1});
    AddChevron(arrow.Object(), static_cast<float>(direction) * 90, 1.6f);
    return arrow;
}

void CardStrip::ClearCatalog() {
    // Walks a copy, so the loop does not depend on the list of children staying the same while
    // cards are destroyed.
    for (SceneObject* card : std::vector(Content().Children())) {
        card->SetActive(false);
        card->Destroy();
    }
    // A target left over would pull the next cards along as soon as the update runs.
    m_catalogScrollTarget.reset();
    m_scroll->StopMoving();
    m_scroll->SetOffset(0);
}

void CardStrip::ScrollCatalogBy(int direction) {
    if (m_scroll->Overflow() <= 0.5f) return;
    // Four cards with their gaps are 4 * 158 = 632 wide, so an overflow of 1264 gives a step of
    // 0.5. The check above keeps a zero overflow out of the division.
    const float step = CATALOG_ARROW_STEP * (CARD_WIDTH + CARD_SPACING) / m_scroll->Overflow();
    // Starting from a running target lets quick clicks add up.
    const float from = m_catalogScrollTarget.value_or(m_scroll->NormalizedPosition());
    m_catalogScrollTarget = Clamp01(from + static_cast<float>(direction) * step);
    m_scroll->StopMoving();
}

void CardStrip::UpdateCatalogScroll() {
    float position = m_scroll->NormalizedPosition();
    const bool overflows = m_scroll->Overflow() > 1;
    if (const auto target = m_catalogScrollTarget) {
        // The share covered follows the elapsed time, about 21 % in 1/60 s, so the glide takes as
        // long at a low frame rate as at a high one.
        position = Lerp(position, *target, 1 - std::exp(-CATALOG_SCROLL_SHARPNESS * Clock::UnscaledDeltaTime()));
        // `target` is a copy and stays readable after the reset, which lets the next line land
        // exactly on it.
        if (!overflows || std::abs(position - *target) < AT_END) m_catalogScrollTarget.reset();
        m_scroll->SetNormalizedPosition(m_catalogScrollTarget ? position : *target);
    }
    SetAvailable(*m_leftArrow, overflows && position > AT_END, UNAVAILABLE_ALPHA);
    SetAvailable(*m_rightArrow, overflows && position < 1 - AT_END, UNAVAILABLE_ALPHA);
}

} // namespace pimlet
