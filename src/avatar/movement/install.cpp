/*
 * Registers the component types for movement and riding, then the functions run in each frame:
 * network poses are restored in the early phase, and before the late phase come the riders' update
 * and the stacking of name plates.
 */
#include "avatar/movement/install.h"

#include "avatar/movement/networked_third_person_character.h"
#include "avatar/movement/player_controller.h"
#include "avatar/movement/third_person_camera_controller.h"
#include "avatar/presence/pimlet_name_plate.h"
#include "avatar/riding/platform_rider_sync.h"
#include "avatar/riding/shuttle_platform.h"
#include "engine/content/setup.h"

namespace pimlet {

void InstallAvatarMovement(Setup& setup) {
    setup.Components<NetworkedThirdPersonCharacter, PlayerController, ThirdPersonCameraController>();
    setup.Components<PlatformRiderSync, ShuttlePlatform>();
    setup.EachFrame(FramePhase::Early, &PlatformRiderSync::RestoreNetworkPoses);
    setup.EachFrame(FramePhase::BeforeLate, &PlatformRiderSync::UpdateActiveRiders);
    setup.EachFrame(FramePhase::BeforeLate, &PimletNamePlate::StackOverRiders);
}

} // namespace pimlet
