// One stay in the editor, from "Decorate" to Save or Leave. It owns the parts and runs them in order; each hands back
// what it borrowed when the session is destroyed, so every way out is the same. See docs/decorating.md.
#pragma once

#include "decorator/screen/editor_screen.h"
#include "decorator/session/camera_controls.h"
#include "decorator/session/editor_shortcuts.h"
#include "decorator/session/game_takeover.h"
#include "decorator/session/piece_controls.h"
#include "decorator/view/editor_camera.h"
#include "decorator/view/editor_sounds.h"
#include "decorator/view/ghost_display.h"
#include "decorator/view/placement_overlays.h"
#include "decorator/view/view_culling.h"

namespace pimlet {

class HousingManager;

class DecoratingSession : public Tracked {
public:
    // Whether the player owns this house and stands in it.
    static bool MayDecorate(int houseId);

    // Only when the player may. The screen is built under the host.
    DecoratingSession(Component& host, int houseId, const FurnitureIcons& icons);

    // A frame's work, which stops as soon as the session is over, and then says how.
    std::optional<SessionEnding> Update();
    // Sends the room to the server, or shows again what the server has.
    void Finish(SessionEnding ending);

    const RoomEditor& Editor() const { return m_editor; }
    const EditorCamera& Camera() const { return m_camera; }

private:
    DecoratingSession(Component& host, HousingManager& housing, int houseId, const FurnitureIcons& icons);

    void UpdateSight();
    void UpdateCameraControls(float wheel, bool mouseInRoom);
    void Show();

    const int m_houseId;
    bool m_openingKeyHeld = true;
    Ref<HouseInterior> m_interior;
    LayoutDraft m_draft;
    GameTakeover m_takeover;
    ViewCulling m_culling;
    EditorCamera m_camera;
    RoomEditor m_editor;
    PosterResizer m_resizer;

    GhostDisplay m_ghost{m_editor};
    PlacementOverlays m_overlays{m_editor};
    EditorSounds m_sounds{m_editor};
    EditorScreen m_screen;

    EditorPointer m_pointer{m_screen.Root()};
    CameraControls m_cameraControls{m_camera.View()};
    PieceControls m_pieceControls{m_editor, m_resizer, m_camera, m_screen};
    EditorShortcuts m_shortcuts{m_editor, m_resizer, m_camera.View(), m_screen};
};

} // namespace pimlet
