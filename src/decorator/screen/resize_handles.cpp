/*
 * Each update settles which hanging poster the mouse is dealing with and which of its corners is
 * hot, then places the handles and the size tag from one set of projected corners. The hot corner
 * is kept between updates, and starting a resize uses that stored result instead of testing the
 * mouse again. A resizable ghost in hand takes the place of the hanging poster, so the tag follows
 * it through a resize.
 */
#include "decorator/screen/resize_handles.h"

#include "decorator/screen/screen_parts.h"
#include "decorator/view/editor_camera.h"

namespace pimlet {
namespace {

constexpr float HANDLE_SIZE = 18, HANDLE_HOT_SIZE = 24, HANDLE_RING = 3, HANDLE_HIT_RADIUS = 16;
constexpr float SIZE_TAG_GAP = 14;

// The note's numeric value is the index, so the keys must stay in the order of the enum, and a new
// note needs a key here.
std::string GetSizeNote(SizeNote note) {
    constexpr std::string_view KEYS[] = {"size_min", "size_max", "size_no_room", "size_match"};
    return EditorText(KEYS[static_cast<int>(note)]);
}

// On a screen too small for both limits, the lower one holds.
float Within(float value, float least, float most) {
    // With least 200 and most 150, a value of 180 is cut to 150 and then raised to 200. std::clamp
    // would be undefined for limits that cross like this.
    return std::max(least, std::min(value, most));
}

} // namespace

ResizeHandles::ResizeHandles(SceneObject& root, const RoomEditor& editor, PosterResizer& resizer,
                             const EditorCamera& camera)
    : m_editor(editor), m_resizer(resizer), m_camera(camera) {
    // Anchored at the bottom left with a centered pivot, a handle can take a projected corner as
    // its position and sits centered on it.
    for (Ref<Widget>& handle : m_handles) {
        handle = &CreateDecal(root, "ResizeHandle", DecoratorColors::AccentColor, Image::ROUND).GetWidget();
        handle->Place(Align::BottomLeft, {}, {}).pivot = {0.5f, 0.5f};
        CreateDecal(handle->Object(), "Dot", Color::White(), Image::ROUND)
            .GetWidget()
            .Stretch(Insets::All(HANDLE_RING));
    }
    m_sizeTag = &CreateStrip(root, "SizeTag", Align::BottomLeft, {}, DecoratorColors::MenuColor, {12, 12, 4, 4});
    // The position is the middle of the tag's top edge, so the tag hangs down from the point it is
    // given.
    m_sizeTag->pivot = {0.5f, 1};
    m_sizeTagText = &CreateLine(m_sizeTag->Object(), "Text", 20, Align::Center);
}

bool ResizeHandles::TryBeginHandleResize() {
    // Update sets a hot handle only while there is a target, so the target needs no check of its
    // own here.
    if (!m_hotHandle) return false;
    m_resizer.BeginHandleResize(*m_handleTarget, *m_hotHandle);
    return true;
}

void ResizeHandles::Update(std::optional<Vec2> mouse) {
    UpdateTarget(mouse);
    // A target outlasts UpdateTarget only when there is a mouse position, which is why the mouse
    // can be dereferenced here.
    m_hotHandle = m_handleTarget ? GetHandleAt(*mouse) : std::nullopt;

    const auto poster = DescribedPoster();
    const auto corners = TryGetHandleScreenCorners(poster);
    for (int corner = 0; corner < PosterResizer::CORNER_COUNT; ++corner) {
        // With a piece in hand there is no target, so only the corner being dragged keeps its
        // handle.
        const bool isDragged = corner == m_resizer.DraggedCorner();
        Widget& handle = *m_handles[corner];
        handle.Object().SetActive(corners && (m_handleTarget || isDragged));
        handle.size = Vec2{isDragged || corner == m_hotHandle ? HANDLE_HOT_SIZE : HANDLE_SIZE};
        if (corners) handle.position = (*corners)[corner];
    }
    // The tag needs no target, so it also shows for a ghost that has no handle out.
    m_sizeTag->Object().SetActive(corners.has_value());
    if (corners) UpdateSizeTag(*poster, *corners);
}

// The mouse may leave the poster to reach a handle that sticks out.
void ResizeHandles::UpdateTarget(std::optional<Vec2> mouse) {
    const auto& hovered = m_editor.Hovered();
    const auto stillThere = m_handleTarget ? m_editor.Room().Piece(m_handleTarget->index) : std::nullopt;
    if (!mouse || m_editor.Held()) {
        m_handleTarget.reset();
        return;
    }
    // Another resizable poster under the mouse takes over at once. Otherwise the old target lasts
    // while its index still holds the same item and the mouse is within reach of one of its
    // handles. Comparing the item catches an index that now belongs to a different piece.
    if (hovered && m_resizer.CanResize(*hovered->kind)) {
        m_handleTarget = hovered;
    } else if (!stillThere || stillThere->item != m_handleTarget->item || !GetHandleAt(*mouse)) {
        m_handleTarget.reset();
    }
}

std::optional<ResizeHandles::Poster> ResizeHandles::DescribedPoster() const {
    // The ghost comes first, with the scale it has in hand, so the corners follow a size that is
    // not placed yet.
    if (const auto& held = m_editor.Held(); m_resizer.IsHeldResizable() && held->ghost) {
        return Poster{held->kind, held->ghost->position, held->GetGhostRotation(held->ghost->yaw), held->scale};
    }
    if (!m_handleTarget) return std::nullopt;
    const FurnitureItem& item = m_handleTarget->item;
    return Poster{m_handleTarget->kind, item.LocalPosition(), item.LocalRotation(), item.ScaleFactor()};
}

std::optional<ResizeHandles::Corners> ResizeHandles::TryGetHandleScreenCorners(
    const std::optional<Poster>& poster) const {
    if (!poster) return std::nullopt;
    const PieceBox box = poster->kind->box->Scaled(FurnitureItem::GetLocalScale(poster->scale));
    Corners corners;
    for (int corner = 0; corner < PosterResizer::CORNER_COUNT; ++corner) {
        const Vec3 offset = box.GetCornerOffset(PosterResizer::GetCornerSigns(corner));
        const auto pixel = m_camera.ToScreen(poster->position + poster->rotation * offset);
        // One corner without a screen position drops all four, and the handles and the tag hide
        // together.
        if (!pixel) return std::nullopt;
        // Pixels become canvas units: at an overlay scale of 2, pixel 300 is 150.
        corners[corner] = *pixel / Canvas::OverlayScale();
    }
    return corners;
}

std::optional<int> ResizeHandles::GetHandleAt(Vec2 pointer) const {
    const auto corners = TryGetHandleScreenCorners(DescribedPoster());
    std::optional<int> nearest;
    // The reach shrinks to the best distance so far. Corners at 12 and then 9 units end with the
    // second, and one at 20 is never taken.
    float least = HANDLE_HIT_RADIUS;
    for (int corner = 0; corners && corner < PosterResizer::CORNER_COUNT; ++corner) {
        const float distance = glm::distance((*corners)[corner], pointer / Canvas::OverlayScale());
        if (distance > least) continue;
        least = distance;
        nearest = corner;
    }
    return nearest;
}

void ResizeHandles::UpdateSizeTag(const Poster& poster, const Corners& corners) {
    // A box of 0.6 by 0.9 at scale 1.5 reads 90 × 135 cm and 150 %.
    const Vec3 centimetres = poster.kind->box->size * poster.scale * 100.0f;
    std::string text = fmt::format("{} × {} cm{}{} %", RoundToInt(centimetres.x), RoundToInt(centimetres.y),
                                   TEXT_SEPARATOR, RoundToInt(poster.scale * 100));
    // The note belongs to a resize in progress, so a poster that is merely hovered does not show
    // it.
    if (m_resizer.Note() && !m_handleTarget) {
        text += fmt::format("{}<color=#FF873C>{}</color>", TEXT_SEPARATOR, GetSizeNote(*m_resizer.Note()));
    }
    m_sizeTagText->SetText(std::move(text));

    const float middle = (corners[0].x + corners[1].x + corners[2].x + corners[3].x) / 4;
    const float bottom = std::min({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
    const Vec2 size = m_sizeTag->Size(), screen = m_sizeTag->Parent()->Size();
    // A tag 200 wide on a screen 1000 wide keeps its middle between 112 and 888. Vertically the
    // position is the top edge, so the lower limit includes the tag's whole height.
    m_sizeTag->position = {Within(middle, size.x / 2 + BAR_MARGIN, screen.x - size.x / 2 - BAR_MARGIN),
                           Within(bottom - SIZE_TAG_GAP, size.y + BAR_MARGIN, screen.y - BAR_MARGIN)};
}

} // namespace pimlet
