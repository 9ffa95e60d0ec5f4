/*
 * Builds a camera hint strip and a larger controls panel once, then only switches them on and off.
 * Update decides on the strip from the input layout and the held piece, and closes the panel when
 * the mouse layout ends.
 */
#include "decorator/screen/controls_help.h"

#include "decorator/screen/screen_parts.h"
#include "decorator/session/pointer_kind.h"

namespace pimlet {
namespace {

constexpr float PANEL_BOTTOM = ABOVE_DOCK + 52;

} // namespace

ControlsHelp::ControlsHelp(SceneObject& root) {
    m_strip = &CreateStrip(root, "ControlsHint", Align::BottomLeft, {BAR_MARGIN, ABOVE_DOCK},
                           DecoratorColors::HintStripColor, {16, 16, 4, 4});
    AddDarkRim(CreateLine(m_strip->Object(), "Text", 20, Align::Left, EditorText("controls_short")));

    m_panel = &CreateStrip(root, "Controls", Align::BottomLeft, {BAR_MARGIN, PANEL_BOTTOM}, DecoratorColors::PanelColor,
                           {18, 18, 14, 14});
    CreateLine(m_panel->Object(), "Text", 21, Align::TopLeft, EditorText("controls")).style.lineSpacing = 12;
    m_panel->Object().SetActive(false);
}

void ControlsHelp::ToggleControls() {
    // Close returns true if the panel was open, so this one call closes it or lets the opening go
    // on.
    if (Close()) return;
    m_panel->Object().SetActive(true);
    FitControls();
}

bool ControlsHelp::Close() {
    const bool wasShown = IsShown();
    m_panel->Object().SetActive(false);
    return wasShown;
}

void ControlsHelp::FitControls() {
    // Lays the panel out at once, because its height is measured below. A height of 500 in a room
    // of 400 gives scale 0.8. With no room at all the scale stays 1 instead of falling to zero or
    // below.
    m_panel->LayOutNow();
    const float room = m_panel->Parent()->Size().y - BELOW_TOP_BAR - PANEL_BOTTOM;
    m_panel->Object().SetLocalScale(Vec3{room > 0 ? std::min(room / m_panel->Size().y, 1.0f) : 1});
}

void ControlsHelp::Update(bool pieceInHand) {
    // The exchange yields the old layout while m_mouseLayout already holds the new one, so this
    // fires only in the frame that leaves the mouse layout.
    if (std::exchange(m_mouseLayout, IsMouseLayout()) && !m_mouseLayout) Close();
    m_strip->Object().SetActive(m_mouseLayout && !pieceInHand);
}

} // namespace pimlet
