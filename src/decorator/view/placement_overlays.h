// What is drawn in the room while a piece is held: the outline of its footprint, guides along the lines that it has
// snapped to, and the doorway lanes that it must leave free.
#pragma once

#include "decorator/placement/room_editor.h"
#include "decorator/view/overlay_mesh.h"

namespace pimlet {

class PlacementOverlays {
public:
    explicit PlacementOverlays(const RoomEditor& editor);

    void Update();

private:
    struct Plane;

    // A snap line, and since when it has been the one.
    struct Guide {
        bool IsShown(const SnapCandidate& now);

        SnapCandidate line;
        double changedAt = 0;
    };

    void CreateDoorwayVisual(const DoorwayLane& lane);
    void UpdateDoorwayVisuals();
    void UpdateOutlineOverlay(const HeldPiece& held, const Plane& plane);
    void UpdateGuideOverlay(const SnapLines& snap, const Plane& plane);

    const RoomEditor& m_editor;
    OverlayMesh m_doorways, m_outlineOverlay, m_guideOverlay;
    Guide m_guideA, m_guideB;
};

} // namespace pimlet
