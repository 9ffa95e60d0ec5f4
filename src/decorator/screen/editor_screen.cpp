/*
 * Assembles the decorating interface on one canvas and wires its parts to the editor, to each
 * other and to two saved preferences. Buttons and confirmations don't end the session themselves:
 * they record the way out in m_ending, which the owner reads through Ending. Update hands the
 * parts the state they share, such as the pointer kind, snapping and whether the menu is open.
 */
#include "decorator/screen/editor_screen.h"

#include "core/mobile_manager.h"
#include "decorator/kit/decorator_tooltip.h"
#include "decorator/screen/screen_parts.h"
#include "decorator/view/editor_camera.h"
#include "engine/storage/preferences.h"

namespace pimlet {
namespace {

constexpr std::string_view SNAP_MODE_PREF = "housing.decorate.snap_mode";
// Reading compares with SNAP_PREF_OFF alone, so a missing preference or any other number means
// snapping is on.
constexpr int SNAP_PREF_ON = 0, SNAP_PREF_OFF = 2;
constexpr std::string_view COACHED_PREF = "housing.decorate.coached";

const ConfirmWindow::Question RESET{"ConfirmReset", "reset_confirm", "yes", "no", ButtonStyle::Primary};
const ConfirmWindow::Question MOVE_OUT{"ConfirmMoveOut", "move_out_confirm", "move_out", "cancel", ButtonStyle::Danger};
const ConfirmWindow::Question DISCARD{"ConfirmDiscard", "discard_confirm", "leave", "keep", ButtonStyle::Danger};

} // namespace

// Members are built in the order of their declaration, so the canvas exists before the parts
// placed on it. The top bar's callbacks use m_menu, which is built later, so they must not run
// during construction.
EditorScreen::EditorScreen(SceneObject& parent, const Subject& subject)
    : m_editor(subject.editor),
      m_snapOn(Preferences::Get(SNAP_MODE_PREF, SNAP_PREF_ON) != SNAP_PREF_OFF),
      m_coached(Preferences::Get(COACHED_PREF, 0) != 0),
      m_root(&DecoratorKit::CreateDialogCanvas(parent, "HouseDecoratorUI").Object()),
      m_handles(*m_root, m_editor, subject.resizer, subject.camera),
      m_topBar(*m_root, subject.houseName, m_editor,
               {.toggleSnap = [this] { ToggleSnap(); },
                .toggleMenu = [this] { m_menu.ToggleMenu(m_topBar.MoreButton()); },
                .cancel = [this] { RequestLeave(); },
                .save = [this] { m_ending = SessionEnding::Save; }}),
      m_hint(*m_root, m_editor, subject.resizer),
      m_dock(*m_root, m_editor, subject.icons, subject.finishes),
      m_heldBar(*m_root, m_editor, subject.resizer),
      m_help(*m_root),
      m_confirmReset(*m_root, RESET, [this, all = subject.finishes != nullptr] { m_editor.ResetToDefault(all); }),
      m_confirmMoveOut(*m_root, MOVE_OUT, [this] { m_ending = SessionEnding::MoveOut; }),
      m_confirmDiscard(*m_root, DISCARD, [this] { m_ending = SessionEnding::Discard; }),
      m_menu(*m_root),
      m_tooltip(&DecoratorTooltip::BuildTooltip(*m_root)) {
    BuildMenu(subject.camera);
    m_tooltip->isSuppressed = [this] { return m_menu.IsMenuOpen(); };
    m_tooltip->keepClearOf = &m_hint.Strip();
    m_topBar.AddTooltips(*m_tooltip);
    m_editor.Cued.Connect(this, &EditorScreen::OnCue);
}

// Its buttons call into these parts, so they must not wait for the end of the frame to go.
EditorScreen::~EditorScreen() {
    // An empty m_root means the canvas has already gone and there is nothing to switch off.
    if (!m_root) return;
    m_root->SetActive(false);
    m_root->Destroy();
}

void EditorScreen::BuildMenu(EditorCamera& camera) {
    const bool hasKeys = !MobileManager::IsMobilePlatform();
    if (hasKeys)
        m_menu.CreateMenuRow({EditorText("menu_controls"), "Keyboard", "F1", [this] { m_help.ToggleControls(); }});
    // The lambda refers to the camera itself, not to the parameter, so the camera must outlive
    // this menu.
    m_menu.CreateMenuRow(
        {EditorText("menu_recenter"), "Recenter", hasKeys ? "Home" : "", [&] { camera.View().ResetView(); }});
    m_menu.CreateSeparator();
    m_menu.CreateMenuRow({EditorText("reset") + "...", "Reset", "", [this] { m_confirmReset.Show(); }});
    m_menu.CreateMenuRow({EditorText("move_out") + "...", "MoveOut", "", [this] { m_confirmMoveOut.Show(); },
                          DecoratorColors::MenuDangerColor});
}

void EditorScreen::OnCue(EditCue cue) {
    if (cue == EditCue::HouseFull) m_hint.ShowMessage(EditorText("full"));
    // The exchange runs only for a Placed cue. The first one marks the player as coached and saves
    // that; later ones find the flag set and write nothing.
    if (cue == EditCue::Placed && !std::exchange(m_coached, true)) Preferences::Set(COACHED_PREF, 1);
}

void EditorScreen::ToggleSnap() {
    m_snapOn = !m_snapOn;
    Preferences::Set(SNAP_MODE_PREF, m_snapOn ? SNAP_PREF_ON : SNAP_PREF_OFF);
    m_hint.ShowMessage(EditorText(m_snapOn ? "snap_on_msg" : "free_on"));
}

// The controls panel is not counted here, although CloseTopmost closes it too.
bool EditorScreen::IsConfirmOpen() const {
    return m_menu.IsMenuOpen() || m_confirmReset.IsShown() || m_confirmMoveOut.IsShown() || m_confirmDiscard.IsShown();
}

bool EditorScreen::CloseTopmost() {
    if (!m_menu.IsMenuOpen()) {
        // Each Close returns true only if its window was open, so || stops there and one call
        // closes one thing.
        return m_confirmDiscard.Close() || m_confirmReset.Close() || m_confirmMoveOut.Close() || m_help.Close();
    }
    m_menu.CloseMenu();
    return true;
}

void EditorScreen::RequestLeave() {
    // With unsaved changes the question decides, and its yes sets the same ending as below.
    // Without them nothing can be lost, so no question is asked.
    if (m_editor.Draft().HasUnsavedChanges()) return m_confirmDiscard.Show();
    m_ending = SessionEnding::Discard;
}

void EditorScreen::Update(bool dragging) {
    const PointerKind pointer = CurrentPointerKind();
    m_topBar.Update(m_snapOn, m_menu.IsMenuOpen());
    // An open controls panel counts as coached, which silences the mouse's first hint while it is
    // up.
    m_hint.Update(pointer, m_coached || m_help.IsShown());
    m_dock.Update(dragging);
    m_heldBar.Update(pointer);
    m_help.Update(m_editor.Held().has_value());
    // Repeated on every update, so a tooltip goes as soon as the pointer stops being a mouse or a
    // menu or question opens.
    if (pointer != PointerKind::Mouse || IsConfirmOpen()) m_tooltip->HideTooltip();
}

} // namespace pimlet
