// Getting about as a Pimlet, and watching the others as this machine shows them.

#include "avatar/networked_pimlet.h"
#include "avatar/pimlet_spawner.h"
#include "avatar/teleport/pimlet_utils.h"
#include "core/game_manager.h"
#include "drive/objects.h"
#include "drive/pimlets.h"
#include "drive/session.h"
#include "engine/animation/animator.h"
#include "engine/net/network_manager.h"
#include "engine/render/camera.h"

namespace pimlet::drive {
namespace {

// Walks or teleports the player's avatar, reports on the avatars this machine knows, and spoils or
// cuts network connections. Walking works through the ordinary stick command, so it exercises real
// movement, while teleporting sets the place directly. The reporting commands take an optional
// name and fall back to the player's own avatar.
constexpr float CLOSE_ENOUGH = 0.3f;
constexpr float WALKING_TILT = 0.75f; // a full run, short of a sprint

// For commands that make no sense without a network. The link command tests the pointer itself
// instead, because it has to work before there is one.
NetworkManager& Network() {
    if (!NetworkManager::Instance()) throw Failure("this scene has no network");
    return *NetworkManager::Instance();
}

void WalkTo(Session& session, Arguments& arguments) {
    const Vec2 spot = arguments.Point2();
    // The condition that WaitUntil() polls also does the steering: each call corrects the stick,
    // so the avatar stays on course while it or the camera turns.
    const auto steer = [&] {
        // Height is left out, so a spot on a slope or a step counts as reached once the avatar is
        // over it. The second number of the spot is Z.
        const Vec3 way = Horizontal(Vec3(spot.x, 0, spot.y) - OwnPimlet().Object().Position());
        const bool arrived = glm::length(way) < CLOSE_ENOUGH;
        // The stick is relative to the camera, so the world direction is turned back by the
        // camera's yaw. With the camera at yaw 90 and the spot straight ahead in its view, the
        // stick gets (0, 0.75). On arrival the tilt is zero, which lets go of the stick and avoids
        // normalizing a vector that may have no length.
        const Vec3 tilt = arrived ? Vec3() : FromYaw(-Camera::Main()->Object().Yaw()) * Normalized(way) * WALKING_TILT;
        session.Run(fmt::format("stick left {} {}", tilt.x, tilt.z));
        return arrived;
    };
    // SECONDS follows the spot and limits the walk to 30 when left out.
    session.WaitUntil("the avatar to get there", steer, arguments.Number(30));
    session.Step();
}

void Teleport(Session& session, Arguments& arguments) {
    const Vec3 position = arguments.Point3();
    PimletUtils::TeleportTo(OwnPimlet(), position, FromYaw(static_cast<float>(arguments.Number(0))));
    session.Step(2);
}

const Command WALK_TO("walk-to", "X Z [SECONDS]", "runs straight to a spot, steering with the left stick", &WalkTo);

const Command TELEPORT("teleport", "X Y Z [YAW]", "puts the avatar somewhere at once", &Teleport);

const Command ASK_SPAWN("ask-spawn", "", "asks the server for an avatar, had or not, as a hostile client might",
                        [](Session&, Arguments&) {
                            if (!PimletSpawner::Instance()) throw Failure("this scene has no spawner");
                            // Sent without looking whether this client already has an avatar; that
                            // decision is left to the server.
                            PimletSpawner::Instance()->SendCharacterData();
                        });

const Command PIMLETS("pimlets", "", "prints the name of every avatar", [](Session& session, Arguments&) {
    for (const NetworkedPimlet* pimlet : NetworkedPimlet::All()) session.Print("{}", pimlet->UserName());
});

const Command PIMLET("pimlet", "[NAME]", "prints an avatar's x, y, z and yaw; one's own if none is named",
                     [](Session& session, Arguments& arguments) {
                         const SceneObject& object = NamedOrOwn(arguments).Object();
                         session.Print("{} {:.1f}", PointText(object.Position()), object.Yaw());
                     });

const Command POSE("pose", "[NAME]", "prints the state of an avatar's animator: Sit, Sneak, Wave...",
                   [](Session& session, Arguments& arguments) {
                       // The animator is looked for among the children too, since it need not sit
                       // on the avatar's root object.
                       const auto* animator = NamedOrOwn(arguments).Object().GetInChildren<Animator>();
                       session.Print("{}", animator->CurrentState().name);
                   });

const Command SKIN("skin-of", "[NAME]", "prints the id of an avatar's skin",
                   [](Session& session, Arguments& arguments) { session.Print("{}", NamedOrOwn(arguments).SkinId()); });

const Command LINK("link", "DELAY LOSS [JITTER]",
                   "gives the next connection a bad line: seconds each way, and a share lost",
                   [](Session&, Arguments& arguments) {
                       // Both are read before the braces below because an initializer list is
                       // evaluated in order and jitter stands before loss there. With "link 0.1
                       // 0.05 0.02", reading in place would give jitter the 0.05 meant for loss.
                       const double delay = arguments.Number(), loss = arguments.Number();
                       const LinkConditions line{.delay = delay, .jitter = arguments.Number(0), .loss = loss};
                       // Before the town has loaded there is no network yet: the one that it makes starts with
                       // these settings.
                       NetworkSettings::Get().simulatedLink = line;
                       // A network that already exists has settings of its own, so changing the
                       // shared ones would not reach it.
                       if (NetworkManager::Instance()) NetworkManager::Instance()->Settings().simulatedLink = line;
                   });

const Command DROP_CLIENTS("drop-clients", "", "makes the server close every connection without a word",
                           [](Session&, Arguments&) {
                               for (Connection* client : Network().Server().Clients()) client->Disconnect();
                           });

} // namespace
} // namespace pimlet::drive
