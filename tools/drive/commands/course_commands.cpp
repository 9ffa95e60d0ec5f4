// Running an obstacle course with the stick and the jump button, and what a dishonest racer or voter might send.
#include "avatar/movement/networked_third_person_character.h"
#include "avatar/networked_pimlet.h"
#include "drive/command.h"
#include "drive/objects.h"
#include "drive/pimlets.h"
#include "drive/session.h"
#include "engine/net/network_manager.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "minigames/polls/poll_station.h"
#include "minigames/race/race_mini_game_manager.h"

namespace pimlet::drive {
namespace {

// The stick tilt taken to give GetRunSpeed; a full tilt is kept for sprinting.
constexpr float RUNNING_TILT = 0.75f;
constexpr float BOUNCE_SPEED = 10; // faster upwards than any jump

// Heads for a spot, jumps at every edge and hurdle on the way, and steers in the air to land on it.
class Runner {
public:
    Runner(Session& session, bool sprints) : m_session(session), m_sprints(sprints) {}
    // Lets go of the stick however the run ends, also when a Failure passes through.
    ~Runner() { m_session.Run("stick left 0 0"); }

    // One frame's input. True on arrival.
    bool Steer(Vec3 target) {
        const CharacterMover& mover = m_character.Mover();
        const Vec3 way = target - mover.Position();
        const float distance = glm::length(Horizontal(way));
        // A sprinter covers more ground in a frame and so gets a wider circle to arrive in. The
        // height check keeps a spot on another level from counting.
        const bool isOnTarget = mover.IsGrounded() && distance < (m_sprints ? 0.9f : 0.45f) && std::abs(way.y) < 0.7f;
        // A bouncy target may throw the avatar off before it is seen standing there. Rising faster
        // than a jump, close above the target, therefore counts as having landed.
        const bool hasBounced = distance < 1.5f && way.y < 0 && mover.Velocity().y > BOUNCE_SPEED;
        if (isOnTarget || hasBounced) return true;
        // Measured from the lower of start and target, so that a course leading down is no fall:
        // from 10 to 4, the limit is 1. Ends the run at once instead of using up the time limit.
        if (mover.Position().y < std::min(m_startHeight, target.y) - 3) {
            throw Failure("the avatar fell, at {}", PointText(mover.Position()));
        }

        const Vec3 heading = Normalized(Horizontal(way));
        // On the ground the tilt goes up to the cap; in the air it is cut back so as not to
        // overshoot.
        const float tilt = std::min(mover.IsGrounded() ? 1 : TiltToLand(way), m_sprints ? 1 : RUNNING_TILT);
        // Turns the heading back by the camera's yaw, because the stick is read relative to the
        // view.
        const Vec3 stick = FromYaw(-Camera::Main()->Object().Yaw()) * heading * tilt;
        m_session.Run(fmt::format("stick left {} {}", stick.x, stick.z));
        // Held for one frame at most and then released, so that the next jump is a new press.
        m_isJumpHeld = !m_isJumpHeld && mover.IsGrounded() && MustJump(heading, distance);
        m_session.Run(m_isJumpHeld ? "down \"Pad South\"" : "up \"Pad South\"");
        return false;
    }

private:
    float TiltToLand(Vec3 way) const {
        const float gravity = -m_character.Gravity().y, rise = m_character.Velocity().y;
        // Solves height = rise * t - gravity * t * t / 2 for the later time, on the way down. With
        // gravity 20, rise 8 and a target at the same level, that is (8 + 8) / 20 = 0.8 seconds.
        // If the target is higher than the jump can reach, the root is held at 0 and the time is
        // that of the highest point.
        const float time = (rise + std::sqrt(std::max(rise * rise - 2 * gravity * way.y, 0.0f))) / gravity;
        // The speed that covers the remaining way in that time, 4 metres in 0.8 seconds being 5 a
        // second. The lower bound avoids dividing by almost nothing just before landing.
        const float speed = glm::length(Horizontal(way)) / std::max(time, 0.1f);
        return RUNNING_TILT * speed / m_character.GetRunSpeed();
    }

    bool MustJump(Vec3 heading, float distance) const {
        // Leaves out avatars, the runner's own included, so that a crowd is not taken for hurdles.
        const QueryFilter scenery{.layers = ~LayerMask::Named({"Player"})};
        const Vec3 feet = m_character.Mover().Position();
        // Looks down from a metre above a point 0.3 ahead. Ground up to 0.8 below the feet is
        // found and can be walked down to; anything deeper is an edge.
        const bool isAtEdge = !Physics::Raycast(feet + heading * 0.3f + UP, -UP, 1.8f, scenery);
        // Never looks past the target, or a wall behind it would set off a jump.
        const float reach = std::min(m_sprints ? 1.8f : 1.1f, distance);
        // The sphere's underside is 0.37 above the feet, so lower steps pass beneath it.
        const auto hit = Physics::Sweep(Solid::Sphere(feet + UP * 0.62f, 0.25f), heading, reach, scenery);
        // A slope up to about 52 degrees has a normal of 0.62 or more and is run up; steeper ones
        // are jumped.
        return isAtEdge || (hit && hit->normal.y < 0.62f);
    }

    Session& m_session;
    NetworkedThirdPersonCharacter& m_character = OwnPimlet().Character();
    // Uses m_character and so has to be declared after it.
    float m_startHeight = m_character.Mover().Position().y;
    bool m_sprints;
    bool m_isJumpHeld = false;
};

// OBJECT, or "at X Y Z", or "in OBJECT X Y Z" for a point in its space. An object is followed as it moves.
std::function<Vec3()> ReadSpot(Arguments& arguments) {
    // A fixed point is read once, while the object below is asked for its position on each call.
    if (arguments.Take("at")) return [point = arguments.Point3()] { return point; };
    const bool hasOffset = arguments.Take("in");
    // The name comes before the offset in the line, so it is taken in a statement of its own. In
    // "in Raft 0 1 0", Raft goes first and the numbers follow.
    const Ref<SceneObject> object = &ObjectNamed(arguments.Word());
    return [object, offset = hasOffset ? arguments.Point3() : Vec3{}] { return object->ToWorldPoint(offset); };
}

void RunTo(Session& session, Arguments& arguments, bool sprints) {
    const auto spot = ReadSpot(arguments);
    Runner runner(session, sprints);
    // The condition does the work: every check also sends a frame of input towards where the spot
    // is now.
    session.WaitUntil(
        "the avatar to get there", [&] { return runner.Steer(spot()); }, 20);
}

void WaitNear(Session& session, Arguments& arguments) {
    // Declarations in one statement run from left to right, so the spots are read in the order
    // written.
    const auto first = ReadSpot(arguments), second = ReadSpot(arguments);
    const double distance = arguments.Number();
    const auto areClose = [&] { return glm::distance(first(), second()) < distance; };
    // Two that are close already may be just about to part.
    session.WaitUntil("them to part", std::not_fn(areClose), 20);
    session.WaitUntil("them to meet", areClose, 20);
}

void ClaimRace(Session&, Arguments& arguments) {
    RaceMiniGameManager& race = *Scene::Find<RaceMiniGameManager>();
    // Any word other than join claims the finish. Both go straight to the server's call, wherever
    // the avatar stands.
    arguments.Word() == "join" ? race.StartParticipating_ServerRpc() : race.ReachFinishLine_ServerRpc();
}

const Command RUN_TO("run-to", "SPOT", "runs and jumps to an OBJECT, `at X Y Z` or `in OBJECT X Y Z`",
                     [](Session& session, Arguments& arguments) { RunTo(session, arguments, false); });
const Command SPRINT_TO("sprint-to", "SPOT", "the same at a sprint",
                        [](Session& session, Arguments& arguments) { RunTo(session, arguments, true); });
const Command WAIT_NEAR("wait-near", "SPOT SPOT METRES", "waits until two spots next come that close", &WaitNear);
const Command CLAIM_RACE("claim-race", "join|finish", "tells the obstacle race so, true or not", &ClaimRace);
const Command DESPAWN("despawn", "NAME", "makes the server take away an avatar, and keep its connection",
                      [](Session&, Arguments& arguments) {
                          NetworkedPimlet& pimlet = NamedOrOwn(arguments);
                          pimlet.Network().Server().Despawn(pimlet.Object());
                      });
const Command SEND_VOTE("send-vote", "POLL INDEX", "sends a poll a vote, valid or not",
                        [](Session&, Arguments& arguments) {
                            // Takes the poll's name before the index is read. The index is passed
                            // on unchecked, so that one out of range reaches the server too.
                            PollStation& poll = *ObjectNamed(arguments.Word()).Get<PollStation>();
                            poll.RpcServer_SendVoteForChoice(arguments.Integer());
                        });

} // namespace
} // namespace pimlet::drive
