// Vectors, rotations and the small numeric helpers that gameplay leans on.
// Space is left-handed (x right, y up, z forward) and angles are in degrees.
#pragma once

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace pimlet {

// Vectors start as zero, rotations and matrices as the identity.
using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using IVec2 = glm::ivec2;
using Quat = glm::quat;
using Mat3 = glm::mat3;
using Mat4 = glm::mat4;

inline constexpr float PI = 3.14159265358979f;
inline constexpr float TAU = 2 * PI;
inline constexpr Vec3 RIGHT{1, 0, 0};
inline constexpr Vec3 UP{0, 1, 0};
inline constexpr Vec3 FORWARD{0, 0, 1};

constexpr float Radians(float degrees) {
    return degrees * (PI / 180);
}
constexpr float Degrees(float radians) {
    return radians * (180 / PI);
}
constexpr float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

template <class T>
constexpr T LerpUnclamped(const T& from, const T& to, float t) {
    return from + (to - from) * t;
}

template <class T>
constexpr T Lerp(const T& from, const T& to, float t) {
    return LerpUnclamped(from, to, Clamp01(t));
}

// Where value lies between from and to, as 0 to 1.
constexpr float InverseLerp(float from, float to, float value) {
    return from == to ? 0 : Clamp01((value - from) / (to - from));
}

constexpr float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    return LerpUnclamped(from, to, t * t * (3 - 2 * t));
}

// Halves go to the even neighbour.
inline int RoundToInt(double value) {
    return static_cast<int>(std::lrint(value));
}
inline int FloorToInt(double value) {
    return static_cast<int>(std::floor(value));
}
inline int CeilToInt(double value) {
    return static_cast<int>(std::ceil(value));
}

bool Approximately(float a, float b);

// Wraps into 0 to length, negative values too.
float Repeat(float value, float length);
float PingPong(float value, float length);

// The shortest turn between two angles, -180 to 180.
float DeltaAngle(float from, float to);
float LerpAngle(float from, float to, float t);

float MoveTowards(float from, float to, float maxStep);
Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep);

// A critically damped spring that reaches its target in about smoothTime.
float SmoothDamp(float from, float to, float& velocity, float smoothTime, float deltaTime);
Vec3 SmoothDamp(Vec3 from, Vec3 to, Vec3& velocity, float smoothTime, float deltaTime);

inline float LengthSq(Vec2 v) {
    return glm::dot(v, v);
}
inline float LengthSq(Vec3 v) {
    return glm::dot(v, v);
}
inline float DistanceSq(Vec3 a, Vec3 b) {
    return LengthSq(a - b);
}
inline Vec3 Horizontal(Vec3 v) {
    return {v.x, 0, v.z};
}
inline Vec3 ProjectOnPlane(Vec3 v, Vec3 unitNormal) {
    return v - unitNormal * glm::dot(v, unitNormal);
}
inline bool IsFinite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool IsFinite(Quat q) {
    return IsFinite(Vec3{q.x, q.y, q.z}) && std::isfinite(q.w);
}

// Zero for a vector too short to have a direction.
Vec2 Normalized(Vec2 v);
Vec3 Normalized(Vec3 v);
Vec2 ClampLength(Vec2 v, float maxLength);
Vec3 ClampLength(Vec3 v, float maxLength);

float AngleBetween(Vec3 a, Vec3 b);
float AngleBetween(Quat a, Quat b);
inline float YawOf(Vec3 direction) {
    return Degrees(std::atan2(direction.x, direction.z));
}

inline Quat AngleAxis(float degrees, Vec3 axis) {
    return glm::angleAxis(Radians(degrees), Normalized(axis));
}
inline Quat FromYaw(float degrees) {
    return glm::angleAxis(Radians(degrees), UP);
}

// Angles are (pitch, yaw, roll). Positive pitch looks down. ToEuler gives each as 0 to 360.
Quat FromEuler(Vec3 angles);
inline Quat FromEuler(float pitch, float yaw, float roll) {
    return FromEuler(Vec3{pitch, yaw, roll});
}
Vec3 ToEuler(Quat rotation);

Quat LookRotation(Vec3 forward, Vec3 up = UP);
Quat FromToRotation(Vec3 from, Vec3 to);
inline Quat Slerp(Quat from, Quat to, float t) {
    return glm::normalize(glm::slerp(from, to, Clamp01(t)));
}
Quat RotateTowards(Quat from, Quat to, float maxDegrees);

// The matrix that scales, then rotates, then moves.
Mat4 Compose(Vec3 position, Quat rotation, Vec3 scale);

// Smooth gradient noise, about 0 to 1.
float PerlinNoise(float x, float y);

} // namespace pimlet
