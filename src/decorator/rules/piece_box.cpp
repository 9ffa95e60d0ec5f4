/*
 * Computes how far a piece's box reaches along the floor or a wall, and uses this to hold it
 * inside a room. Reach does it for a footprint turned by a yaw, GetWallRect for a piece on a wall.
 * The clamps work on the middle of the box, which can lie apart from the origin, and then shift
 * the position by the same amount.
 */
#include "decorator/rules/piece_box.h"

namespace pimlet {
namespace {

constexpr float MIN_CAST_DEPTH = 0.004f;
constexpr float MIN_PLANE_APPROACH = 1e-6f;

} // namespace

PieceBox PieceBox::Trimmed(float bottom, float top) const {
    // A box from 0 to 1, trimmed by 0.2 below and 0.1 above, runs from 0.2 to 0.9, so its middle
    // rises by 0.05.
    return {center + UP * ((bottom - top) / 2), size - UP * (bottom + top)};
}

PieceBox PieceBox::GetFrontOfWallBox(float clearance) const {
    // What is sunk into the wall, at negative z, is left out before the clearance is added.
    const float back = std::max(center.z - size.z / 2, 0.0f) + clearance;
    // Keeps the depth positive for a piece flatter than the clearance.
    const float front = std::max(center.z + size.z / 2, back + MIN_CAST_DEPTH);
    return {{center.x, center.y, (back + front) / 2}, {size.x, size.y, front - back}};
}

float PieceBox::Reach(float yaw, Vec3 axis) const {
    // The axis is turned into the piece's own space instead of turning the box. A piece 2 wide and
    // 1 deep at a yaw of 90 reaches 0.5 along x.
    const Vec3 own = glm::abs(FromYaw(-yaw) * axis);
    return (own.x * size.x + own.z * size.z) / 2;
}

Vec3 PieceBox::ClampFootprintToRoom(Vec3 position, float yaw, const Bounds& room) const {
    // How far the box's middle may stray from the room's. Along an axis where the piece is longer
    // than the room this is 0, which centres it.
    const Vec3 play = glm::max(room.Extents() - Vec3{Reach(yaw, RIGHT), 0, Reach(yaw, FORWARD)}, Vec3{0});
    const Vec3 middle = GetFootprintCenter(position, yaw);
    return position + Horizontal(glm::clamp(middle, room.Center() - play, room.Center() + play) - middle);
}

Vec3 PieceBox::ClampOnWallToRoom(Vec3 position, Quat rotation, const Bounds& room) const {
    const Vec3 along = AlongWall(rotation * FORWARD);
    const SnapRect rect = GetWallRect(position - room.Center(), rotation, along);
    const Vec2 middle{rect.CenterA(), rect.CenterB()};
    const Vec2 wall{glm::dot(glm::abs(along), room.Extents()), room.Extents().y};
    const Vec2 play = glm::max(wall - (Vec2{rect.MaxA, rect.MaxB} - middle), Vec2{0});
    const Vec2 slide = glm::clamp(middle, -play, play) - middle;
    return position + along * slide.x + UP * slide.y;
}

SnapRect PieceBox::GetFloorRect(Vec3 position, float yaw, Vec3 axisA, Vec3 axisB) const {
    const Vec3 middle = GetFootprintCenter(position, yaw);
    return {glm::dot(middle, axisA), glm::dot(middle, axisB), Reach(yaw, axisA), Reach(yaw, axisB)};
}

SnapRect PieceBox::GetWallRect(Vec3 position, Quat rotation, Vec3 axisA) const {
    const auto reach = [&](Vec3 axis) {
        // The depth, along the piece's own z, is left out because it points out of the wall.
        const Vec3 own = glm::abs(glm::conjugate(rotation) * axis);
        return (own.x * size.x + own.y * size.y) / 2;
    };
    const Vec3 middle = position + rotation * center;
    return {glm::dot(middle, axisA), middle.y, reach(axisA), reach(UP)};
}

std::optional<Vec3> MeetPlane(const Ray& ray, Vec3 point, Vec3 normal) {
    const float approach = glm::dot(ray.direction, normal);
    // For a ray almost parallel to the plane, the division below would give a huge or undefined
    // distance.
    if (std::abs(approach) < MIN_PLANE_APPROACH) return std::nullopt;
    const float distance = glm::dot(point - ray.origin, normal) / approach;
    return distance < 0 ? std::nullopt : std::optional(ray.At(distance));
}

} // namespace pimlet
