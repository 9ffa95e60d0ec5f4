/*
 * Draws three overlays for the held piece: doorway lanes, the footprint's outline and snap guides.
 * The lanes are built once in the constructor and later only change colour and visibility, while
 * outline and guides are rebuilt by each Update. For these, a Plane turns the ghost's spot into
 * two axes and a rectangle, and Band turns ranges along the axes into corners for an OverlayMesh.
 */
#include "decorator/view/placement_overlays.h"

#include "decorator/placement/placement_check.h"

namespace pimlet {
namespace {

constexpr Color DoorwayColor{1, 0.53f, 0.235f, 0.6f}, DoorwayBlockedColor{1, 0.22f, 0.22f, 0.9f};
constexpr Color OutlineColor{1, 0.53f, 0.235f, 0.85f}, OutlineBlockedColor{1, 0.22f, 0.22f, 0.9f};
constexpr Color GuideColor{0.35f, 0.85f, 1, 0.95f};

constexpr float DOORWAY_LIFT = 0.012f, DOORWAY_BORDER = 0.04f, DOORWAY_BORDER_EDGE = 0.01f;
constexpr float DOORWAY_FILL_ALPHA = 90.0f / 255;
constexpr float OUTLINE_WIDTH = 0.02f, GUIDE_WIDTH = 0.016f, GUIDE_OVERHANG = 0.15f;
constexpr float FULL_WIDTH_DISTANCE = 4; // from farther away lines widen, or they would be thinner than a pixel
constexpr float FLOOR_OVERLAY_LIFT = 0.014f, WALL_OVERLAY_LIFT = 0.004f;
constexpr double WALL_GUIDE_TIME = 0.8;

// From one edge of a lane to the other: a solid border that fades into the fill.
std::array<float, 6> LaneLines(float half) {
    // A half width of 0.5 gives -0.5, -0.46, -0.45, 0.45, 0.46 and 0.5.
    const float border = half - DOORWAY_BORDER, fill = border - DOORWAY_BORDER_EDGE;
    return {-half, -border, -fill, fill, border, half};
}

} // namespace

// The floor or wall that the ghost is on, and what it covers there.
struct PlacementOverlays::Plane {
    Plane(const HeldPiece& held, Vec3 eye) {
        const PieceSpot& spot = *held.ghost;
        // From 8 away lines are twice as wide; from 4 or nearer the scale stays 1.
        lineScale = std::max(glm::distance(eye, spot.position) / FULL_WIDTH_DISTANCE, 1.0f);
        const Vec3 forward = FromYaw(spot.yaw) * FORWARD;
        axisA = FromYaw(spot.yaw) * RIGHT;
        if (held.IsWallPiece()) {
            axisB = UP;
            // The origin holds only the plane's distance along its normal, plus a small lift off
            // the surface. Positions along axisA and axisB are therefore measured from the world's
            // origin, and an outline or guide needs no offset of its own.
            origin = forward * (glm::dot(forward, spot.position) + WALL_OVERLAY_LIFT);
            rect = held.Box().GetWallRect(spot.position, held.GetGhostRotation(spot.yaw), axisA);
        } else {
            axisB = forward;
            origin = UP * (spot.position.y + FLOOR_OVERLAY_LIFT);
            rect = held.Box().GetFloorRect(spot.position, spot.yaw, axisA, axisB);
        }
    }

    std::array<Vec3, 4> Band(float minA, float maxA, float minB, float maxB) const {
        const auto at = [&](float a, float b) { return origin + axisA * a + axisB * b; };
        // The corners go round the rectangle, as AddQuad needs: it splits them into the triangles
        // 0, 1, 2 and 0, 2, 3.
        return {at(minA, minB), at(minA, maxB), at(maxA, maxB), at(maxA, minB)};
    }

    Vec3 origin, axisA, axisB;
    SnapRect rect;
    float lineScale = 1;
};

// The queue offsets put the guides over the outline, and both over the doorways.
PlacementOverlays::PlacementOverlays(const RoomEditor& editor)
    : m_editor(editor),
      m_doorways(editor.Room().Interior().Object(), "DecorateDoorway", DoorwayColor, 1),
      m_outlineOverlay(editor.Room().Interior().Object(), "DecorateOutline", OutlineColor, 3),
      m_guideOverlay(editor.Room().Interior().Object(), "DecorateGuides", GuideColor, 4) {
    for (const DoorwayLane& lane : editor.Room().Doorways()) CreateDoorwayVisual(lane);
    // Apply shows the lanes, so the visibility update has to follow it, or they would be seen with
    // nothing held.
    m_doorways.Apply();
    UpdateDoorwayVisuals();
}

// Six lines each way make a grid of 25 quads for each lane: one for the fill, a ring of eight for
// the fade and sixteen for the solid border.
void PlacementOverlays::CreateDoorwayVisual(const DoorwayLane& lane) {
    const auto across = LaneLines(lane.HalfWidth), along = LaneLines(lane.HalfLength);
    const auto at = [&](int i, int j) {
        return lane.Center + UP * DOORWAY_LIFT + glm::cross(UP, lane.Axis) * across[i] + lane.Axis * along[j];
    };
    // Only the four innermost grid points are faint. The quads that join them to their solid
    // neighbours make the fade.
    const auto alpha = [](int i, int j) { return (i == 2 || i == 3) && (j == 2 || j == 3) ? DOORWAY_FILL_ALPHA : 1; };
    for (int i = 0; i + 1 < std::ssize(across); ++i) {
        for (int j = 0; j + 1 < std::ssize(along); ++j) {
            m_doorways.AddQuad({at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j)},
                               {alpha(i, j), alpha(i, j + 1), alpha(i + 1, j + 1), alpha(i + 1, j)});
        }
    }
}

void PlacementOverlays::Update() {
    UpdateDoorwayVisuals();
    // Both are emptied before the check, so without a ghost or a box Apply finds no quads and
    // hides them.
    m_outlineOverlay.Clear();
    m_guideOverlay.Clear();
    if (const auto& held = m_editor.Held(); held && held->ghost && held->kind->box) {
        const Plane plane(*held, m_editor.Sight.eye);
        // A wall piece gets guides but no outline.
        if (!held->IsWallPiece()) UpdateOutlineOverlay(*held, plane);
        UpdateGuideOverlay(held->snap, plane);
    }
    m_outlineOverlay.Apply();
    m_guideOverlay.Apply();
}

void PlacementOverlays::UpdateDoorwayVisuals() {
    const auto& held = m_editor.Held();
    const bool shown = held && HeldNeedsDoorways(*held);
    m_doorways.SetShown(shown);
    if (shown) m_doorways.SetColor(held->blockage.reason == BlockReason::Doorway ? DoorwayBlockedColor : DoorwayColor);
}

void PlacementOverlays::UpdateOutlineOverlay(const HeldPiece& held, const Plane& plane) {
    // These names bind to the members of SnapRect by position, not by name.
    const auto [minA, maxA, minB, maxB] = plane.rect;
    const float width = OUTLINE_WIDTH * plane.lineScale;
    const float innerMinB = minB + width, innerMaxB = maxB - width;
    m_outlineOverlay.SetColor(held.ghostValid ? OutlineColor : OutlineBlockedColor);
    // Two bands take the full length and the other two fit between them, so no corner is covered
    // twice by the translucent colour.
    m_outlineOverlay.AddQuad(plane.Band(minA, maxA, minB, innerMinB));
    m_outlineOverlay.AddQuad(plane.Band(minA, maxA, innerMaxB, maxB));
    m_outlineOverlay.AddQuad(plane.Band(minA, minA + width, innerMinB, innerMaxB));
    m_outlineOverlay.AddQuad(plane.Band(maxA - width, maxA, innerMinB, innerMaxB));
}

// Each guide is centred on its snap line and reaches over both the snap's span and the piece. A
// span from 1 to 2 with a piece from 2.5 to 3 gives a line from 0.85 to 3.15.
void PlacementOverlays::UpdateGuideOverlay(const SnapLines& snap, const Plane& plane) {
    const float half = GUIDE_WIDTH * plane.lineScale / 2;
    // IsShown also records the line it is given, so call it once for each guide in an update.
    if (m_guideA.IsShown(snap.a)) {
        m_guideOverlay.AddQuad(plane.Band(snap.a.Line - half, snap.a.Line + half,
                                          std::min(snap.a.SpanMin, plane.rect.MinB) - GUIDE_OVERHANG,
                                          std::max(snap.a.SpanMax, plane.rect.MaxB) + GUIDE_OVERHANG));
    }
    if (m_guideB.IsShown(snap.b)) {
        m_guideOverlay.AddQuad(plane.Band(std::min(snap.b.SpanMin, plane.rect.MinA) - GUIDE_OVERHANG,
                                          std::max(snap.b.SpanMax, plane.rect.MaxA) + GUIDE_OVERHANG,
                                          snap.b.Line - half, snap.b.Line + half));
    }
}

// A wall needs no line to be seen, so its guide only marks the moment of contact.
bool PlacementOverlays::Guide::IsShown(const SnapCandidate& now) {
    // The exchange stores the new line while the old one is compared, so the time moves only when
    // the snap changes. A wall guide then lasts 0.8 seconds; the three kinds below stay for as
    // long as the snap does.
    if (!now.IsSameSnap(std::exchange(line, now))) changedAt = Clock::UnscaledTime();
    if (now.Kind == SnapKind::Wall) return Clock::UnscaledTime() - changedAt < WALL_GUIDE_TIME;
    return now.Kind == SnapKind::Align || now.Kind == SnapKind::Center || now.Kind == SnapKind::Flush;
}

} // namespace pimlet
