/*
 * Drives the borrowed camera from an orbit view that works in the room's own space. ApplyView
 * converts the pose from room to world, and PointerAt converts a screen ray back, so the placement
 * code need not know where the house stands. The constructor saves the lens and background before
 * changing them, and the destructor restores them. If there is no camera, the methods fall back to
 * harmless results.
 */
#include "decorator/view/editor_camera.h"

#include "avatar/look/pimlet_skin.h"
#include "avatar/movement/networked_third_person_character.h"
#include "avatar/movement/third_person_camera_controller.h"
#include "avatar/networked_pimlet.h"
#include "decorator/view/view_culling.h"
#include "engine/render/camera.h"

namespace pimlet {
namespace {

constexpr float VIEW_NEAR_CLIP = 0.05f;
// In place of the pale haze, against which neither the walls nor the hints would stand out.
constexpr Color BACKDROP = Color::FromRgb(0x7C9FC0);

} // namespace

// The camera's initialiser reads m_cameraController, so that member has to stay declared before
// m_camera.
EditorCamera::EditorCamera(HouseInterior& interior, NetworkedPimlet& pimlet)
    : m_view(interior.LocalBounds(), Camera::Aspect()),
      m_room(&interior.Object()),
      m_pimlet(&pimlet),
      m_cameraController(pimlet.Character().CameraController()),
      m_camera(m_cameraController ? m_cameraController->Object().Get<Camera>() : Camera::Main()) {
    if (m_cameraController) {
        // Otherwise the controller would go on steering the same camera that ApplyView poses.
        m_cameraController->SetEnabled(false);
        m_wasThirdPerson = m_cameraController->View() == ThirdPersonCameraController::ViewType::THIRD_PERSON;
    }
    SetAvatarVisible(false);
    m_avatarVeil.Cover(pimlet.Object()); // its shadow and its speech bubble

    if (!m_camera) return;
    m_savedFov = m_camera->FieldOfView();
    m_savedNear = m_camera->NearClip();
    m_savedFar = m_camera->FarClip();
    m_savedBackground = m_camera->Background();
    m_camera->SetBackground(BACKDROP);
    m_camera->SetFieldOfView(OrbitView::VIEW_FOV);
    m_camera->SetNearClip(VIEW_NEAR_CLIP);
    ApplyView();
}

EditorCamera::~EditorCamera() {
    if (m_camera) {
        m_camera->SetFieldOfView(m_savedFov);
        m_camera->SetNearClip(m_savedNear);
        m_camera->SetFarClip(m_savedFar);
        m_camera->SetBackground(m_savedBackground);
    }
    // The avatar may be destroyed before the session ends, and then there is nobody to show or to
    // stand the camera behind.
    if (!m_pimlet) return;
    if (m_cameraController) {
        m_cameraController->SetEnabled(true);
        m_cameraController->ResetBehindCharacter();
    }
    // In first person the model stays hidden, as the player would otherwise look out from inside
    // it.
    SetAvatarVisible(m_wasThirdPerson);
}

void EditorCamera::SetAvatarVisible(bool visible) {
    m_pimlet->Skin().SetModelVisible(visible);
    m_pimlet->ApplyNameVisibility();
}

void EditorCamera::ApplyView() {
    if (!m_camera) return;
    // Read at each call, because the window can change shape during the session.
    m_view.SetAspect(Camera::Aspect());
    m_camera->Object().SetPose(m_room->ToWorldPoint(m_view.Position()), m_room->Rotation() * m_view.Rotation());
    m_camera->SetFarClip(m_view.GetRoomFarDistance() + ViewCulling::FAR_CLIP_MARGIN);
}

RoomPointer EditorCamera::PointerAt(Vec2 screen) const {
    // Without a camera the ray points straight up from the view's position, so callers still get a
    // usable direction.
    if (!m_camera) return {screen, {m_view.Position(), UP}};
    const Ray world = m_camera->ScreenRay(screen);
    // Normalized again because a scaled room would change the direction's length.
    return {screen, {m_room->ToLocalPoint(world.origin), Normalized(m_room->ToLocalDirection(world.direction))}};
}

std::optional<Vec2> EditorCamera::ToScreen(Vec3 point) const {
    // A missing camera gives a depth of 0, which the test below turns into nothing, just like a
    // point behind the camera.
    const Vec3 screen = m_camera ? m_camera->WorldToScreen(m_room->ToWorldPoint(point)) : Vec3{};
    return screen.z > 0 ? std::optional(Vec2(screen)) : std::nullopt;
}

} // namespace pimlet
