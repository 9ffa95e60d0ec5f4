/*
 * Keeps enabled cameras in the render world's list and converts points between world, viewport and
 * screen. World points go through the view and projection matrices, while the way back is worked
 * out from the field of view and the camera's pose, so the two must agree on angle, aspect and the
 * forward direction, +z.
 */
#include "engine/render/camera.h"

#include "engine/content/fields.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_world.h"

namespace pimlet {

Camera* Camera::Main() {
    Camera* main = nullptr;
    for (const Ref<Camera>& camera : RenderWorld::Current().cameras) {
        // The list is in the order of enabling, so >= lets a later camera win a tie.
        if (!main || camera->m_priority >= main->m_priority) main = camera.Get();
    }
    return main;
}

void Camera::Describe(Fields& fields) {
    fields("fieldOfView", m_fieldOfView)("nearClip", m_nearClip)("farClip", m_farClip)("priority", m_priority);
    fields("layers", m_layers)("background", m_background)("flatAmbient", m_flatAmbient);
}

void Camera::OnEnable() {
    RenderWorld::Current().cameras.emplace_back(this);
}

void Camera::OnDisable() {
    std::erase(RenderWorld::Current().cameras, Ref(this));
}

float Camera::Aspect() {
    return static_cast<float>(ScreenSize().x) / ScreenSize().y;
}

Mat4 Camera::ViewMatrix() const {
    // The inverse of the camera's pose: the position is taken away first, then the rotation is
    // undone by its conjugate.
    return glm::translate(glm::mat4_cast(glm::conjugate(Object().Rotation())), -Object().Position());
}

Mat4 Camera::Projection(float aspect) const {
    return glm::perspective(Radians(m_fieldOfView), aspect, m_nearClip, m_farClip);
}

Vec3 Camera::WorldToViewport(Vec3 world) const {
    const Vec4 clip = ViewProjection() * Vec4{world, 1};
    // A point level with the camera has no place on the screen, and dividing by w would fail.
    if (clip.w == 0) return {0.5f, 0.5f, 0};
    return {Vec2{clip} / clip.w * 0.5f + 0.5f, clip.w};
}

Vec3 Camera::WorldToScreen(Vec3 world) const {
    return WorldToViewport(world) * Vec3{ScreenSize(), 1};
}

Vec3 Camera::ScreenToWorld(Vec3 screen) const {
    // Half the picture's width and height at depth 1. At 60 degrees the half height is tan 30,
    // about 0.58.
    const Vec2 reach = Vec2{Aspect(), 1} * std::tan(Radians(m_fieldOfView / 2));
    const Vec2 across = (Vec2{screen} / Vec2{ScreenSize()} * 2.0f - 1.0f) * reach;
    return Object().Position() + Object().Rotation() * Vec3{across, 1} * screen.z;
}

Ray Camera::ScreenRay(Vec2 screen) const {
    // Both points lie on one line through the camera, so the depth of 100 does not affect the
    // direction.
    return {ScreenToWorld({screen, m_nearClip}), Normalized(ScreenToWorld({screen, 100}) - Object().Position())};
}

void Camera::RenderTo(const std::shared_ptr<RenderTexture>& texture) const {
    RenderWorld::Current().TakeSnapshot(*this, texture);
}

} // namespace pimlet
