/*
 * Does the vector, angle and rotation arithmetic that is too long for the header. The templates at
 * the top serve the two- and three-component or the scalar and vector overloads alike. Angles are
 * wrapped through Repeat, and directions go through Normalized, whose zero result for a tiny
 * vector the rotation builders rely on to spot a missing direction.
 */
#include "engine/base/math.h"

#include <glm/gtc/noise.hpp>
#include <limits>

namespace pimlet {
namespace {

constexpr float SHORTEST_DIRECTION = 1e-5f;

template <class V>
V Direction(V v) {
    const float length = glm::length(v);
    return length > SHORTEST_DIRECTION ? v / length : V{0};
}

template <class V>
V Shortened(V v, float maxLength) {
    return LengthSq(v) > maxLength * maxLength ? Direction(v) * maxLength : v;
}

// Uses the exact solution of a critically damped spring, not small steps, so a long frame stays
// stable. The velocity carries the motion from call to call, so the caller must keep it. A
// deltaTime of 0 changes nothing.
template <class T>
T Spring(T from, T to, T& velocity, float smoothTime, float deltaTime) {
    const float stiffness = 2 / std::max(smoothTime, 1e-4f);
    const float decay = std::exp(-stiffness * deltaTime);
    const T offset = from - to;
    const T pull = (velocity + offset * stiffness) * deltaTime;
    velocity = (velocity - pull * stiffness) * decay;
    return to + (offset + pull) * decay;
}

Vec3 AnyPerpendicular(Vec3 unit) {
    // A cross product with a nearly parallel vector almost vanishes, so a steep unit vector is
    // crossed with FORWARD instead of UP.
    return Normalized(glm::cross(std::abs(unit.y) < 0.9f ? UP : FORWARD, unit));
}

} // namespace

bool Approximately(float a, float b) {
    const float tolerance = 1e-6f * std::max(std::abs(a), std::abs(b));
    // The floor under the tolerance lets two zeros compare equal, since the comparison is strict.
    return std::abs(a - b) < std::max(tolerance, 8 * std::numeric_limits<float>::denorm_min());
}

float Repeat(float value, float length) {
    // Repeat(-30, 360) takes the floor of -0.083, which is -1, and gives 330. The clamp catches
    // rounding, so the result can be length itself.
    return std::clamp(value - std::floor(value / length) * length, 0.0f, length);
}

float PingPong(float value, float length) {
    // For length 3, a value of 5 repeats within 6 as 5 and gives 3 - 2 = 1, on the way back down.
    return length - std::abs(Repeat(value, 2 * length) - length);
}

float DeltaAngle(float from, float to) {
    const float turn = Repeat(to - from, 360);
    // From 10 to 350 the turn is 340, which becomes -20.
    return turn > 180 ? turn - 360 : turn;
}

float LerpAngle(float from, float to, float t) {
    return from + DeltaAngle(from, to) * Clamp01(t);
}

float MoveTowards(float from, float to, float maxStep) {
    return std::abs(to - from) <= maxStep ? to : from + std::copysign(1.0f, to - from) * maxStep;
}

Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep) {
    const float distance = glm::distance(from, to);
    return distance <= maxStep || distance == 0 ? to : from + (to - from) * (maxStep / distance);
}

float SmoothDamp(float from, float to, float& velocity, float smoothTime, float deltaTime) {
    return Spring(from, to, velocity, smoothTime, deltaTime);
}

Vec3 SmoothDamp(Vec3 from, Vec3 to, Vec3& velocity, float smoothTime, float deltaTime) {
    return Spring(from, to, velocity, smoothTime, deltaTime);
}

Vec2 Normalized(Vec2 v) {
    return Direction(v);
}
Vec3 Normalized(Vec3 v) {
    return Direction(v);
}
Vec2 ClampLength(Vec2 v, float maxLength) {
    return Shortened(v, maxLength);
}
Vec3 ClampLength(Vec3 v, float maxLength) {
    return Shortened(v, maxLength);
}

float AngleBetween(Vec3 a, Vec3 b) {
    // Unlike an arc cosine, this stays accurate for nearly parallel vectors and needs no unit
    // lengths.
    return Degrees(std::atan2(glm::length(glm::cross(a, b)), glm::dot(a, b)));
}

float AngleBetween(Quat a, Quat b) {
    const Quat turn = glm::conjugate(a) * b;
    // A quaternion and its negative are the same rotation. The absolute value picks the shorter
    // turn, at most 180.
    return Degrees(2 * std::atan2(glm::length(Vec3{turn.x, turn.y, turn.z}), std::abs(turn.w)));
}

Quat FromEuler(Vec3 angles) {
    // The rightmost factor applies first: roll, then pitch, then yaw. ToEuler undoes this order.
    return FromYaw(angles.y) * glm::angleAxis(Radians(angles.x), RIGHT) * glm::angleAxis(Radians(angles.z), FORWARD);
}

Vec3 ToEuler(Quat rotation) {
    const Mat3 axes = glm::mat3_cast(rotation);
    const Vec3& right = axes[0];
    const Vec3& up = axes[1];
    const Vec3& forward = axes[2];
    const float level = glm::length(Horizontal(forward));
    Vec3 angles{Degrees(std::atan2(-forward.y, level)), YawOf(forward), Degrees(std::atan2(right.y, up.y))};
    if (level < 1e-4f) {
        // Looking straight up or down, yaw and roll are the same turn.
        angles.y = Degrees(std::atan2(-right.z, right.x));
        angles.z = 0;
    }
    // Repeat may return 360 itself, which fmod turns into 0.
    for (int axis = 0; axis < 3; ++axis) angles[axis] = std::fmod(Repeat(angles[axis], 360), 360.0f);
    return angles;
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    forward = Normalized(forward);
    if (forward == Vec3{}) return {};
    Vec3 right = Normalized(glm::cross(up, forward));
    // Reached when up is zero or parallel to forward. Otherwise up only guides the roll, and the
    // true up axis is computed from the other two.
    if (right == Vec3{}) right = AnyPerpendicular(forward);
    return glm::quat_cast(Mat3{right, glm::cross(forward, right), forward});
}

Quat FromToRotation(Vec3 from, Vec3 to) {
    from = Normalized(from);
    to = Normalized(to);
    const float cosine = glm::dot(from, to);
    // For opposite vectors the cross product vanishes and gives no axis, but a half turn about any
    // perpendicular will do.
    if (cosine < -0.999999f) return AngleAxis(180, AnyPerpendicular(from));
    // One plus the cosine, with the cross product, is a multiple of the half-angle quaternion, so
    // normalising is enough. A zero input gives the identity.
    return glm::normalize(Quat{1 + cosine, glm::cross(from, to)});
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
    const float angle = AngleBetween(from, to);
    return angle <= maxDegrees ? to : Slerp(from, to, maxDegrees / angle);
}

Mat4 Compose(Vec3 position, Quat rotation, Vec3 scale) {
    const Mat3 axes = glm::mat3_cast(rotation);
    return {Vec4{axes[0] * scale.x, 0}, Vec4{axes[1] * scale.y, 0}, Vec4{axes[2] * scale.z, 0}, Vec4{position, 1}};
}

float PerlinNoise(float x, float y) {
    return 0.5f + 0.5f * glm::perlin(Vec2{x, y});
}

} // namespace pimlet
