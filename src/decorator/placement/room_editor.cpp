/*
 * Runs the editing session around a hand that holds at most one piece, while the draft keeps the
 * layout. Lifting takes a piece out through the draft, Place puts a new item in, and EmptyHand has
 * the draft restore what was picked. Turning and nudging change the held piece's angle or grip,
 * and RefreshHeldGhost then has the placer derive the ghost again from the last pointer. Changes
 * in the draft return through its signals to the shown room, and Cued announces what happened.
 * DropHeld clears just the hand's own state, so its callers must settle the picked piece with the
 * draft.
 */
#include "decorator/placement/room_editor.h"

namespace pimlet {
namespace {

constexpr float ROTATION_STEP = 45, FINE_ROTATION_STEP = 5;
constexpr float NUDGE_STEP = 0.02f;
constexpr float MAX_GRAB_OFFSET = 2;

// A move in the room, as a change of the grip's offset.
Vec3 AsGripOffset(const HeldPiece& held, Vec3 move) {
    // The axes match how the placer applies the offset: level for a floor piece, along the wall
    // and up for a wall piece. A wall piece without a wall gets no change.
    if (!held.IsWallPiece()) return Horizontal(move);
    return held.grip.wall ? Vec3{glm::dot(move, AlongWall(held.grip.wall->normal)), move.y, 0} : Vec3{};
}

Vec3 NudgeDirection(const HeldPiece& held, Vec2 direction, Quat view) {
    if (held.IsWallPiece()) {
        const Vec3 along = FromYaw(held.ghost->yaw) * RIGHT;
        // The wall's own right may point to the viewer's left, in which case the sign flips so
        // that right stays right on the screen.
        return along * (glm::dot(along, view * RIGHT) < 0 ? -direction.x : direction.x) + UP * direction.y;
    }
    const Vec3 way = FromYaw(YawOf(view * FORWARD)) * Vec3{direction.x, 0, direction.y};
    // A floor piece moves along one axis of the room, the one nearer to the view: turned by 30
    // degrees, forward has parts of about 0.5 and 0.87, and the larger one wins.
    return std::abs(way.x) >= std::abs(way.z) ? RIGHT * glm::sign(way.x) : FORWARD * glm::sign(way.z);
}

bool IsNewLine(const SnapCandidate& line, const SnapCandidate& before) {
    return line.Kind != SnapKind::None && !line.IsSameSnap(before);
}

} // namespace

RoomEditor::RoomEditor(HouseInterior& interior, LayoutDraft& draft, EditedRoom::IsHidden isHidden)
    : m_draft(draft), m_room(interior, draft, std::move(isHidden)) {
    draft.ItemsChanged.Connect(this, &RoomEditor::RefreshLayout);
    draft.FinishChanged.Connect(this, [this] { m_room.Interior().ApplyFinish(m_draft.WorkingFinish()); });
    RefreshLayout();
}

void RoomEditor::RefreshLayout() {
    // The hovered piece is a copy with an index, and both may be out of date once the items
    // change.
    m_hovered.reset();
    m_room.Interior().ShowLayout(m_draft.Items());
}

bool RoomEditor::IsHouseFull() const {
    return std::ssize(m_draft.Items()) >= m_room.Interior().MaxItems();
}

std::optional<RoomEditor::PieceHit> RoomEditor::TryGetPieceAt(const RoomPointer& pointer) const {
    const auto hit = m_room.RaycastRoom(pointer.ray);
    const auto piece = hit ? m_room.PieceOf(hit->collider.Get()) : std::nullopt;
    return piece ? std::optional(PieceHit{*piece, hit->point}) : std::nullopt;
}

void RoomEditor::UpdateHover(const std::optional<RoomPointer>& pointer) {
    const auto hit = pointer && !m_held ? TryGetPieceAt(*pointer) : std::nullopt;
    m_hovered = hit ? std::optional(hit->piece) : std::nullopt;
}

std::optional<Vec3> RoomEditor::FocusPoint() const {
    if (m_held && m_held->ghost) {
        const Vec3 center = m_held->kind->box ? m_held->Box().center : Vec3{};
        return m_held->ghost->position + m_held->GetGhostRotation(m_held->ghost->yaw) * center;
    }
    if (!m_hovered) return std::nullopt;
    const auto& [index, item, kind] = *m_hovered;
    return item.LocalPosition() + item.LocalRotation() * (kind->box ? kind->box->center * item.LocalScale() : Vec3{});
}

void RoomEditor::Select(int16_t catalogId) {
    // Comes before the lookup, so an unknown id still empties the hand.
    EmptyHand();
    const PieceKind* kind = m_room.Kind(catalogId);
    if (!kind) return;
    Hold({.kind = kind});
    // Places the middle of the footprint under the pointer, wherever the template has its origin.
    if (kind->box && !kind->IsWallPiece()) m_held->grip.offset = -Horizontal(kind->box->center);
}

// Leaves the draft alone, which is what lets CopyPieceAt use it. Lift is the variant that also
// picks the piece up.
void RoomEditor::Hold(const PlacedPiece& piece) {
    const float scale = piece.kind->data->IsResizable() ? piece.item.ScaleFactor() : 1;
    m_held = HeldPiece{.kind = piece.kind,
                       .yaw = static_cast<float>(piece.item.Yaw),
                       .roll = static_cast<float>(piece.item.Roll),
                       .scale = std::clamp(scale, FurnitureItem::MIN_SCALE, FurnitureItem::MAX_SCALE)};
    m_hovered.reset();
    Cued(EditCue::Taken);
}

void RoomEditor::Lift(const PlacedPiece& piece) {
    Hold(piece);
    // The ghost takes the saved position directly, without the placer, so lifting alone does not
    // shift the piece.
    m_held->ghost = PieceSpot{piece.item.LocalPosition(), m_held->yaw};
    m_held->ghostValid = true;
    m_draft.PickUp(piece.index);
}

bool RoomEditor::TryPickUp(const RoomPointer& pointer) {
    const auto hit = m_held ? std::nullopt : TryGetPieceAt(pointer);
    if (!hit) return false;
    Lift(hit->piece);
    SetGrabOffset(*hit, pointer.ray);
    // Until the pointer has left this point, UpdateGhost does not move the piece, so a mere click
    // cannot displace it.
    m_pickPointer = pointer.screen;
    m_lastPointer = pointer;
    return true;
}

void RoomEditor::CopyPieceAt(const RoomPointer& pointer) {
    const auto hit = m_resizing ? std::nullopt : TryGetPieceAt(pointer);
    if (!hit) return;
    // The hit was read first, since emptying the hand can change the layout. As nothing is picked
    // up, the original stays and Place adds a second item.
    EmptyHand();
    Hold(hit->piece);
    SetGrabOffset(*hit, pointer.ray);
    UpdateGhost(pointer);
}

void RoomEditor::SetGrabOffset(const PieceHit& hit, const Ray& ray) {
    HeldPiece::Grip& grip = m_held->grip;
    const Vec3 origin = hit.piece.item.LocalPosition();
    if (m_held->IsWallPiece()) {
        // The wall is made up from the piece's own pose and has no collider. FindWall keeps to it
        // until the ray meets another wall.
        grip.wall = HeldPiece::Wall{origin, FromYaw(m_held->yaw) * FORWARD};
        const Vec3 grabbed = MeetPlane(ray, origin, grip.wall->normal).value_or(origin);
        grip.offset = AsGripOffset(*m_held, ClampLength(origin - grabbed, MAX_GRAB_OFFSET));
        return;
    }
    const auto& box = m_held->kind->box;
    // Limited to between the origin and the top of the box, as this height sets the plane in which
    // the piece is dragged.
    grip.height = std::clamp(hit.point.y - origin.y, 0.0f, box ? std::max(box->center.y + box->size.y / 2, 0.0f) : 0);
    grip.offset = ClampLength(Horizontal(origin - hit.point), MAX_GRAB_OFFSET);

    // It keeps to what it stood on, even though the pointer's ray may pass over that.
    const Vec3 middle = box ? box->GetFootprintCenter(origin, m_held->yaw) : origin;
    // Looks for a surface piece within 0.02 above and below the footprint's middle. Without one,
    // no support is remembered.
    const auto below = m_room.Raycast({middle + UP * NUDGE_STEP, -UP}, 2 * NUDGE_STEP, [&](const Collider& collider) {
        const auto piece = m_room.PieceOf(&collider);
        return piece && piece->kind->data->IsSurface;
    });
    if (!below) return;
    grip.lastSupport = below->collider;
    grip.lastSupportY = below->point.y;
}

void RoomEditor::UpdateGhost(const RoomPointer& pointer) {
    if (!m_held || m_resizing) return;
    // Only a moved pointer ends nudging. This runs for a resting pointer too, and must not undo
    // the keys' work.
    if (!m_lastPointer || pointer.screen != m_lastPointer->screen) m_held->nudging = false;
    m_lastPointer = pointer;
    if (m_pickPointer && !pointer.HasLeft(*m_pickPointer)) return;

    // The refresh overwrites the snap lines, so they are copied first to tell a new catch from one
    // that merely lasts.
    const SnapLines before = m_held->snap;
    RefreshHeldGhost();
    if (IsNewLine(m_held->snap.a, before.a) || IsNewLine(m_held->snap.b, before.b)) Cued(EditCue::Snapped);
}

void RoomEditor::RefreshHeldGhost() {
    // A turn, a nudge or a new size also ends the wait after picking up, since the ghost has to
    // follow at once.
    m_pickPointer.reset();
    if (m_lastPointer) m_placer.UpdateGhost(*m_held, m_lastPointer->ray, Sight);
}

void RoomEditor::ClearBlocked() {
    if (m_held) m_held->blockage = {};
}

void RoomEditor::Rotate(int direction) {
    if (!m_held || m_resizing) return;
    const float degrees = static_cast<float>(direction) * (Sight.freePlacement ? FINE_ROTATION_STEP : ROTATION_STEP);
    if (m_held->IsWallPiece()) {
        m_held->roll = Repeat(m_held->roll + degrees, 360);
    } else {
        m_held->yaw = Repeat(m_held->yaw + degrees, 360);
        // The offset turns with the piece, so the grabbed part stays under the pointer instead of
        // swinging away from it.
        m_held->grip.offset = FromYaw(degrees) * m_held->grip.offset;
    }
    RefreshHeldGhost();
    Cued(EditCue::Turned);
}

void RoomEditor::Nudge(IVec2 direction) {
    if (!m_held || !m_held->ghost || m_resizing) return;
    const HeldPiece before = *m_held;

    // The step starts from where the ghost is seen, not from where it would be without walls and the magnet.
    const Vec3 step = NudgeDirection(before, glm::sign(Vec2(direction)), Sight.rotation) * NUDGE_STEP;
    // Adding the drift makes the grip ask for the spot where the ghost stands: if a wall holds it
    // 0.3 short, those 0.3 are dropped first and the step of 0.02 counts in full.
    m_held->grip.offset += AsGripOffset(before, before.drift + step);
    m_held->nudging = true;
    RefreshHeldGhost();

    // If a wall or the magnet swallowed the step, so that the ghost moved less than 0.01, the
    // whole piece is restored. Otherwise futile steps would pile up unseen in the grip.
    if (m_held->ghost && glm::distance(m_held->ghost->position, before.ghost->position) >= NUDGE_STEP / 2) {
        Cued(EditCue::Nudged);
    } else {
        m_held = before;
    }
}

bool RoomEditor::Place(bool keepOne) {
    if (!m_held) return false;
    const bool isFull = IsHouseFull();
    if (!m_held->HeldFits() || isFull) {
        Cued(m_held->HeldFits() ? EditCue::HouseFull : EditCue::Refused);
        return false;
    }

    // Both copies are needed because DropHeld clears the piece and the pointer.
    const HeldPiece placed = *m_held;
    const auto pointer = m_lastPointer;
    DropHeld();
    m_draft.Put(FurnitureItem::Create(placed.kind->data->Id, placed.ghost->position, placed.ghost->yaw,
                                      placed.IsWallPiece() ? placed.roll : 0, placed.scale));
    Cued(EditCue::Placed);

    // Counted again after the item went in: with one place left, the piece is placed and the hand
    // stays empty.
    if (keepOne && !IsHouseFull()) {
        m_held = placed;
        m_lastPointer = pointer;
        RefreshHeldGhost();
    }
    return true;
}

void RoomEditor::PutBack() {
    if (!m_held) return;
    EmptyHand();
    Cued(EditCue::PutBack);
}

// Unlike DropHeld alone, this gives a picked piece back to the layout.
void RoomEditor::EmptyHand() {
    DropHeld();
    m_draft.RestorePicked();
}

void RoomEditor::DropHeld() {
    m_held.reset();
    m_lastPointer.reset();
    m_pickPointer.reset();
    m_resizing = false;
}

void RoomEditor::DeleteHeld() {
    if (!m_held) return;
    DropHeld();
    m_draft.DeletePicked();
    Cued(EditCue::Deleted);
}

void RoomEditor::DeleteHovered() {
    if (!m_hovered) return;
    m_draft.Delete(m_hovered->index);
    Cued(EditCue::Deleted);
}

void RoomEditor::Undo() {
    // With a piece in hand, undo only puts it back and leaves the draft's earlier steps for the
    // next call.
    if (m_held) return PutBack();
    if (m_draft.Undo()) Cued(EditCue::Undone);
}

void RoomEditor::Redo() {
    if (!m_held && m_draft.Redo()) Cued(EditCue::Redone);
}

void RoomEditor::SetFinish(RoomFinishes finish) {
    if (finish == m_draft.WorkingFinish()) return;
    m_draft.SetFinish(finish);
    Cued(EditCue::Painted);
}

void RoomEditor::ResetToDefault(bool withFinishes) {
    // The picked piece need not be restored, since the whole layout is replaced next.
    DropHeld();
    m_draft.Replace({m_room.Interior().DefaultLayout(), withFinishes ? RoomFinishes{} : m_draft.WorkingFinish()});
    Cued(EditCue::Painted);
}

} // namespace pimlet
