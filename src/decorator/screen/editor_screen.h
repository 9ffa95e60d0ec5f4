// The interface that takes the HUD's place while a room is decorated. It owns the parts, which read the editor anew in
// every frame, and the questions that come before anything is thrown away.
#pragma once

#include "decorator/screen/catalog_dock.h"
#include "decorator/screen/confirm_window.h"
#include "decorator/screen/controls_help.h"
#include "decorator/screen/held_bar.h"
#include "decorator/screen/hint_strip.h"
#include "decorator/screen/more_menu.h"
#include "decorator/screen/resize_handles.h"
#include "decorator/screen/top_bar.h"
#include "decorator/session/session_ending.h"

namespace pimlet {

class DecoratorTooltip;

class EditorScreen : public Tracked {
public:
    struct Subject {
        std::string houseName;
        RoomEditor& editor;
        PosterResizer& resizer;
        EditorCamera& camera;
        const FurnitureIcons& icons;
        const RoomFinishDatabase* finishes; // null when they cannot be changed
    };

    EditorScreen(SceneObject& parent, const Subject& subject);
    ~EditorScreen();

    SceneObject& Root() const { return *m_root; }
    CatalogDock& Dock() { return m_dock; }
    HeldBar& Bar() { return m_heldBar; }
    ResizeHandles& Handles() { return m_handles; }
    ControlsHelp& Help() { return m_help; }

    bool IsSnapOn() const { return m_snapOn; }
    void ToggleSnap();
    // The menu counts too.
    bool IsConfirmOpen() const;
    // Closes whatever is on top. False when nothing was open.
    bool CloseTopmost();
    void RequestLeave();
    // Set once the owner has chosen a way out.
    std::optional<SessionEnding> Ending() const { return m_ending; }

    void Update(bool dragging);

private:
    void BuildMenu(EditorCamera& camera);
    void OnCue(EditCue cue);

    RoomEditor& m_editor;
    bool m_snapOn;
    bool m_coached;
    std::optional<SessionEnding> m_ending;

    // From back to front.
    Ref<SceneObject> m_root;
    ResizeHandles m_handles;
    TopBar m_topBar;
    HintStrip m_hint;
    CatalogDock m_dock;
    HeldBar m_heldBar;
    ControlsHelp m_help;
    ConfirmWindow m_confirmReset, m_confirmMoveOut, m_confirmDiscard;
    MoreMenu m_menu;
    Ref<DecoratorTooltip> m_tooltip;
};

} // namespace pimlet
