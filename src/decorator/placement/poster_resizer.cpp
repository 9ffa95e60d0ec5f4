/*
 * Steps, direct targets and corner drags all change the size through Resize, which tries scales on
 * the held piece itself and cuts growth back to what fits. A drag begins with BeginHandleResize,
 * which lifts the poster and sets the editor's resizing flag, and ends with EndHandleResize, which
 * places it or puts it back. While that flag is set, DraggedCorner has a value, and TryScale then
 * keeps the opposite corner fixed instead of placing the ghost anew from the pointer.
 */
#include "decorator/placement/poster_resizer.h"

#include "engine/base/clock.h"

namespace pimlet {
namespace {

constexpr float SAME_SCALE = 0.0001f, MATCHED_SCALE = 0.001f, MATCH_MIN_CHANGE = 0.002f;
constexpr float SCALE_MATCH_RANGE = 0.03f, SCALE_MATCH_REACH = 3;
constexpr float MIN_SIDE = 0.01f;
constexpr double HANDLE_DOUBLE_CLICK_TIME = 0.35;

// The box is measured after rotation, so for a turned poster this is the height as it hangs.
float HeightOnWall(const PieceBox& box, Quat rotation) {
    const SnapRect rect = box.GetWallRect({}, rotation, RIGHT);
    return rect.MaxB - rect.MinB;
}

std::optional<SizeNote> LimitNote(float target) {
    if (target <= FurnitureItem::MIN_SCALE + SAME_SCALE) return SizeNote::Smallest;
    if (target >= FurnitureItem::MAX_SCALE - SAME_SCALE) return SizeNote::Biggest;
    return std::nullopt;
}

} // namespace

PosterResizer::PosterResizer(RoomEditor& editor, bool scalesSupported)
    : m_editor(editor), m_scalesSupported(scalesSupported) {
    editor.Cued.Connect(this, [this](EditCue cue) {
        if (cue == EditCue::Taken || cue == EditCue::Placed) m_note.reset();
    });
}

void PosterResizer::StepHeldScale(int direction) {
    if (!IsHeldResizable() || DraggedCorner()) return;
    const float target = SizeSteps::Next(Held().scale, direction);
    // The match is sought between the present size and the next step, so a step that would pass a
    // neighbour's height stops there first.
    ResizeOrMatch(target, TryGetMatchingScale(Held().scale, target, target));
}

void PosterResizer::ResizeHeld(float target) {
    if (IsHeldResizable() && !DraggedCorner()) Resize(target);
}

void PosterResizer::ResizeOrMatch(float target, std::optional<float> match) {
    Resize(match.value_or(target));
    // A limit or a lack of room takes precedence over the match, and the match is noted only if
    // the size really got there.
    if (match && !m_note && std::abs(Held().scale - *match) < MATCHED_SCALE) m_note = SizeNote::Match;
}

void PosterResizer::Resize(float target) {
    // Set before the early return, so that another step at the limit still says why nothing
    // changes.
    m_note = LimitNote(target);
    const float before = Held().scale;
    const float scale = std::clamp(target, FurnitureItem::MIN_SCALE, FurnitureItem::MAX_SCALE);
    if (std::abs(scale - before) < SAME_SCALE) return;

    // TryScale alters the held piece in place, so this copy is the way back.
    const HeldPiece start = Held();
    // Only growth from a fitting pose is cut back. Shrinking, or resizing a piece that did not fit
    // anyway, keeps the new scale even if it does not fit.
    if (!TryScale(scale) && start.HeldFits() && scale > before) {
        HeldPiece fitting = start;
        const float cut = SizeSteps::CutBack(before, scale, [&](float trial) {
            if (!TryScale(trial)) return false;
            // Each fitting trial overwrites the last, so this ends as the pose of the latest trial
            // that fitted, or as the start if none did.
            fitting = Held();
            return true;
        });
        KeepFittingPose(cut, std::move(fitting), start);
        m_note = SizeNote::NoRoom;
    }
    // Compared again with the size before, because the cut may have led all the way back to it.
    if (std::abs(Held().scale - before) >= SAME_SCALE) m_editor.Cued(EditCue::Resized);
}

bool PosterResizer::TryScale(float scale) {
    Held().scale = scale;
    if (DraggedCorner()) return ApplyPinnedScale();
    m_editor.RefreshHeldGhost();
    return Held().HeldFits();
}

// Placed once more at the cut-back size, the magnet could pull the ghost to a spot where it does not fit, and the next
// step would then grow it on without a check. So it stays where it fitted at a larger size, which holds a smaller one.
void PosterResizer::KeepFittingPose(float scale, HeldPiece fitting, const HeldPiece& start) {
    // With a pinned corner the pose follows from the scale alone, so trying the scale again is
    // enough.
    if (DraggedCorner()) {
        TryScale(scale);
        return;
    }
    Held() = std::move(fitting);
    Held().scale = scale;
    // Judge checks the pose without moving it, unlike a refresh of the ghost. If even this pose
    // fails, the piece returns to how it started.
    m_editor.m_placer.Judge(Held());
    if (!Held().HeldFits()) Held() = start;
}

// A pinned poster cannot slide away from the ceiling or the next wall, so it stops there.
bool PosterResizer::ApplyPinnedScale() {
    HeldPiece& held = Held();
    // The negated signs name the opposite corner: for corner 3, top right, that is bottom left.
    // Subtracting its offset from the pinned point gives the origin that keeps that corner in
    // place at the current scale.
    const Vec3 toPinned =
        held.GetGhostRotation(held.ghost->yaw) * held.Box().GetCornerOffset(-GetCornerSigns(m_corner));
    held.ghost->position = m_resizePinned - toPinned;
    m_editor.m_placer.Judge(held);
    // Judge sets the validity afresh, so this extra condition must come after it.
    held.ghostValid &= m_editor.m_placer.IsClearOfShell(held, *held.ghost);
    return held.ghostValid;
}

std::optional<float> PosterResizer::TryGetMatchingScale(float from, float to, float aim) const {
    const HeldPiece& held = Held();
    if (m_editor.Sight.freePlacement || !held.ghost) return std::nullopt;
    // Taken from the unscaled box, so dividing a neighbour's height by it gives a scale directly:
    // 0.9 / 0.6 = 1.5.
    const float ownHeight = HeightOnWall(*held.kind->box, held.GetGhostRotation(held.ghost->yaw));
    if (ownHeight < MIN_SIDE) return std::nullopt;

    std::optional<float> best;
    for (const PlacedPiece& piece : m_editor.Room().BoxedPieces()) {
        const float apart =
            glm::dot(piece.item.LocalPosition() - held.ghost->position, FromYaw(held.ghost->yaw) * RIGHT);
        if (!Magnet::IsOnSameWall(piece, *held.ghost) || std::abs(apart) > SCALE_MATCH_REACH) continue;

        const PieceBox box = piece.kind->box->Scaled(piece.item.LocalScale());
        const float scale = HeightOnWall(box, piece.item.LocalRotation()) / ownHeight;
        const bool isBetween = scale > std::min(from, to) && scale < std::max(from, to);
        const bool isAllowed = scale >= FurnitureItem::MIN_SCALE && scale <= FurnitureItem::MAX_SCALE;
        // The smallest change keeps a step from matching the height that the poster already has,
        // which would hold it there.
        if (!isBetween || !isAllowed || std::abs(scale - from) < MATCH_MIN_CHANGE) continue;
        if (!best || std::abs(scale - aim) < std::abs(*best - aim)) best = scale;
    }
    return best;
}

void PosterResizer::BeginHandleResize(PlacedPiece poster, int corner) {
    // Its handles are a frame old, and a key may have deleted or undone it since.
    const auto current = m_editor.Room().Piece(poster.index);
    if (m_editor.Held() || !current || current->item != poster.item || !CanResize(*poster.kind)) return;
    const double now = Clock::UnscaledTime();
    const bool isDoubleClick =
        corner == m_corner && m_lastHandlePressTime && now - *m_lastHandlePressTime <= HANDLE_DOUBLE_CLICK_TIME;
    // A double click forgets its time, so a quick third press counts as a first one again.
    m_lastHandlePressTime = isDoubleClick ? std::nullopt : std::optional(now);
    m_corner = corner;

    // Held() can be used only from here on, and Lift also supplies the ghost that the drag relies
    // on.
    m_editor.Lift(poster);
    m_editor.m_resizing = true;
    const Vec3 toPinned = poster.item.LocalRotation() * Held().Box().GetCornerOffset(-GetCornerSigns(corner));
    m_resizePinned = poster.item.LocalPosition() + toPinned;
    if (!isDoubleClick) return;
    Resize(1);
    // Placed at once, so the release of the button finds no dragged corner and does nothing.
    EndHandleResize();
}

void PosterResizer::UpdateHandleResize(const Ray& ray) {
    if (!DraggedCorner()) return;
    const Quat rotation = Held().GetGhostRotation(Held().ghost->yaw);
    const auto hit = MeetPlane(ray, m_resizePinned, rotation * FORWARD);
    if (!hit) return;

    // In the poster's own axes, the signs make the distance from the pinned corner to the dragged
    // one positive for all four corners.
    const Vec2 span = Vec2(glm::conjugate(rotation) * (*hit - m_resizePinned)) * GetCornerSigns(m_corner);
    const Vec2 scales = span / glm::max(Vec2(Held().kind->box->size), MIN_SIDE);
    // The larger ratio wins, as the poster keeps its proportions: a span of 0.9 by 1.0 on a poster
    // of 0.6 by 1.0 gives 1.5 and 1.0, so 1.5.
    const float raw = std::max(scales.x, scales.y);
    ResizeOrMatch(SizeSteps::Nearest(raw), TryGetMatchingScale(raw - SCALE_MATCH_RANGE, raw + SCALE_MATCH_RANGE, raw));
}

void PosterResizer::EndHandleResize() {
    // A poster that cannot be placed goes back as it was, so a drag does not leave it in the hand.
    if (DraggedCorner() && !m_editor.Place()) m_editor.PutBack();
}

} // namespace pimlet
