// Borrows the player's camera for the editor's orbit, hides the avatar meanwhile, and hands both back when it ends.
#pragma once

#include "decorator/placement/room_editor.h"
#include "decorator/rules/orbit_view.h"
#include "decorator/view/veil.h"
#include "engine/base/color.h"

namespace pimlet {

class Camera;
class NetworkedPimlet;
class ThirdPersonCameraController;

class EditorCamera {
public:
    EditorCamera(HouseInterior& interior, NetworkedPimlet& pimlet);
    ~EditorCamera();

    // Changes show with the next ApplyView.
    OrbitView& View() { return m_view; }
    void ApplyView();

    RoomPointer PointerAt(Vec2 screen) const;
    // Of a point in the room's own space. Nothing when it is behind the camera.
    std::optional<Vec2> ToScreen(Vec3 point) const;

private:
    void SetAvatarVisible(bool visible);

    OrbitView m_view;
    Ref<SceneObject> m_room;
    Ref<NetworkedPimlet> m_pimlet;
    Ref<ThirdPersonCameraController> m_cameraController;
    Ref<Camera> m_camera;
    Veil m_avatarVeil;
    bool m_wasThirdPerson = true;
    float m_savedFov = 0, m_savedNear = 0, m_savedFar = 0;
    std::optional<Color> m_savedBackground;
};

} // namespace pimlet
