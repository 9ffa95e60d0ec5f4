// Orbiting into how the avatar stands, rides and sees.

#include "avatar/movement/networked_third_person_character.h"
#include "avatar/movement/third_person_camera_controller.h"
#include "avatar/networked_pimlet.h"
#include "avatar/riding/platform_rider_sync.h"
#include "drive/objects.h"
#include "drive/pimlets.h"
#include "drive/session.h"
#include "engine/audio/sound_emitter.h"
#include "engine/base/enum_names.h"
#include "engine/physics/character/character_mover.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"

namespace pimlet::drive {
namespace {

// Tells a script how an avatar stands, turns the player's camera, probes the solid scenery around
// a point, books points and reads how far a sound has played. The two probes, solid-at and
// open-ways, both build their physics filter with Scenery(), so they agree on what counts as
// solid. That filter, the camera and the points all go through the player's own avatar, which must
// therefore exist first. The stance command can look at somebody else's avatar too.
void PrintStance(Session& session, Arguments& arguments) {
    const NetworkedPimlet& pimlet = NamedOrOwn(arguments);
    // Null when the avatar stands on nobody, in which case the line ends after the height.
    const PlatformRiderSync* carrier = pimlet.Object().Get<PlatformRiderSync>()->StandingOnPimlet();
    // The movement mode is printed only for an avatar this machine controls; others show "Remote",
    // as in "Remote 1.20 on Ada".
    session.Print("{} {:.2f}{}", pimlet.IsController() ? EnumName(pimlet.Character().Mode()) : "Remote",
                  pimlet.Character().Mover().Height(),
                  carrier ? " on " + carrier->Object().Get<NetworkedPimlet>()->UserName() : "");
}

void Orbit(Session& session, Arguments& arguments) {
    ThirdPersonCameraController& camera = *OwnPimlet().Character().CameraController();
    // The camera takes relative input while the command names an absolute angle, so the difference
    // is fed in: at yaw 30 with 90 wanted, the input is 60.
    camera.AddYawInput(float(arguments.Number()) - camera.Yaw());
    // Here the difference is current minus wanted, the reverse of yaw: at pitch 20 with 5 wanted,
    // the input is 15. Leaving PITCH out asks for 0 and does not keep the present pitch.
    camera.AddPitchInput(camera.Pitch() - float(arguments.Number(0)));
    session.Step();
}

const Command STANCE("stance", "[NAME]", "prints an avatar's movement mode, its height and whom it stands on",
                     &PrintStance);

// What the avatar collides with, but avatars.
QueryFilter Scenery() {
    // Using the mover's own layers makes the answer hold for this avatar's body. The accept test
    // then drops colliders whose object has a CharacterMover, so a player standing at the spot
    // doesn't count as a wall.
    return {.layers = OwnPimlet().Character().Mover().CollisionLayers(),
            .accept = [](const Collider& other) { return !other.Object().Get<CharacterMover>(); }};
}

const Command SOLID_AT("solid-at", "X Y Z", "prints yes when a solid piece of scenery holds the point, else no",
                       [](Session& session, Arguments& arguments) {
                           const Vec3 point = arguments.Point3();
                           const QueryFilter scenery = Scenery();
                           // Either test is enough, and the overlap runs only when the first says
                           // no. A sphere of radius 0 is the point itself, so merely being near a
                           // wall is not a hit.
                           const bool isHeld = Physics::IsEnclosed(point, scenery) ||
                                               Physics::AnyOverlap(Solid::Sphere(point, 0), scenery);
                           session.Print("{}", isHeld ? "yes" : "no");
                       });

const Command OPEN_WAYS("open-ways", "X Y Z",
                        "prints the ways from the point, up, down, east, west, north and south, that meet no solid "
                        "within 8 m; none in a closed space",
                        [](Session& session, Arguments& arguments) {
                            constexpr float REACH = 8;
                            const Vec3 point = arguments.Point3();
                            const QueryFilter scenery = Scenery();
                            // The order of this table is the order of the printed words.
                            const std::pair<const char*, Vec3> ways[] = {{"up", UP},         {"down", -UP},
                                                                         {"east", RIGHT},    {"west", -RIGHT},
                                                                         {"north", FORWARD}, {"south", -FORWARD}};
                            std::string open;
                            for (const auto& [name, direction] : ways) {
                                // A way is open only if the ray meets nothing along its whole
                                // reach. The space goes before each word but the first, so free
                                // ways up and west give "up west".
                                if (!Physics::Raycast(point, direction, REACH, scenery))
                                    open += open.empty() ? name : fmt::format(" {}", name);
                            }
                            session.Print("{}", open.empty() ? "none" : open);
                        });

const Command ORBIT("orbit", "YAW [PITCH]", "turns the player's own camera", &Orbit);

const Command ADD_POINTS("add-points", "POINTS", "books points as a mini-game would",
                         [](Session&, Arguments& arguments) {
                             // The amount is narrowed to 16 bits, so it has to lie between -32768
                             // and 32767.
                             OwnPimlet().AddMiniGamePoints(int16_t(arguments.Integer()));
                         });

const Command TIMELINE("timeline", "OBJECT", "prints how many seconds into its sound an emitter is, or silent",
                       [](Session& session, Arguments& arguments) {
                           SoundEmitter* emitter = ObjectNamed(arguments.Rest()).Get<SoundEmitter>();
                           // An object without an emitter and an emitter that has stopped give the
                           // same answer.
                           if (!emitter || !emitter->IsPlaying()) return session.Print("silent");
                           // The position is in milliseconds; dividing by 1000.0 keeps the
                           // fraction, so 12340 prints as 12.3.
                           session.Print("{:.1f}", emitter->Instance().TimelinePosition() / 1000.0);
                       });

} // namespace
} // namespace pimlet::drive
