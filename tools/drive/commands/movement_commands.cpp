// Orbiting into how the avatar stands, rides and sees.

#include "avatar/movement/networked_third_person_character.h"
#include "avatar/movement/third_person_camera_controller.h"
#include "avatar/networked_pimlet.h"
#include "avatar/riding/platform_rider_sync.h"
#include "core/game_manager.h"
#include "drive/session.h"
#include "engine/base/enum_names.h"

namespace pimlet::drive {
namespace {

NetworkedPimlet& NamedOrOwn(Arguments& arguments) {
    const std::string name = arguments.Rest();
    for (NetworkedPimlet* pimlet : NetworkedPimlet::All()) {
        if (name.empty() ? pimlet->IsOwner() : pimlet->UserName() == name) return *pimlet;
    }
    throw Failure("there is no such avatar");
}

void PrintStance(Session& session, Arguments& arguments) {
    const NetworkedPimlet& pimlet = NamedOrOwn(arguments);
    const PlatformRiderSync* carrier = pimlet.Object().Get<PlatformRiderSync>()->StandingOnPimlet();
    session.Print("{} {:.2f}{}", pimlet.IsController() ? EnumName(pimlet.Character().Mode()) : "Remote",
                  pimlet.Character().Mover().Height(),
                  carrier ? " on " + carrier->Object().Get<NetworkedPimlet>()->UserName() : "");
}

void Orbit(Session& session, Arguments& arguments) {
    if (!GameManager::LocalPimlet()) throw Failure("there is no avatar");
    ThirdPersonCameraController& camera = *GameManager::LocalPimlet()->Character().CameraController();
    camera.AddYawInput(float(arguments.Number()) - camera.Yaw());
    camera.AddPitchInput(camera.Pitch() - float(arguments.Number(0)));
    session.Step();
}

const Command STANCE("stance", "[NAME]", "prints an avatar's movement mode, its height and whom it stands on",
                     &PrintStance);

const Command ORBIT("orbit", "YAW [PITCH]", "turns the player's own camera", &Orbit);

} // namespace
} // namespace pimlet::drive
