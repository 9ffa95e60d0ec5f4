// Watching the football, and reporting touches and knocks that never happened.

#include "drive/objects.h"
#include "drive/session.h"
#include "engine/net/network_manager.h"
#include "engine/scene/scene.h"
#include "minigames/football/football_ball.h"
#include "minigames/football/football_pitch.h"
#include "minigames/high_jump/networked_high_jump_bar.h"

namespace pimlet::drive {
namespace {

// Looks the ball up anew on each call and throws when there is none, so a command given outside a
// game ends as a reported failure.
FootballBall& Ball() {
    if (!FootballBall::Instance()) throw std::runtime_error("no game is running");
    return *FootballBall::Instance();
}

void ClaimTouch(Session&, Arguments& arguments) {
    const Vec3 velocity = arguments.Point3();
    // Only the velocity comes from the script. The position is the ball's own at this moment, so
    // the claim differs from the real state in its speed and not in its place. The three numbers
    // go out as typed, without the conversion to world space that `ball` makes before it prints.
    Ball().RpcServer_Touch(0, Ball().Network().Time().NetworkTime(), Ball().State().Position, velocity,
                           FootballTouchKind::Shot);
}

void ClaimKnock(Session&, Arguments& arguments) {
    NetworkedHighJumpBar& bar = *Scene::Find<NetworkedHighJumpBar>();
    // The point is an offset and the rotation stays as it is: with the bar at 1 2 3, `claim-knock
    // 0 -0.5 0` reports it at 1 1.5 3.
    bar.RpcServer_Knocked({bar.Object().Position() + arguments.Point3(), bar.Object().Rotation(), {}, {}});
}

const Command BALL("ball", "", "prints where the football is, then its velocity, then the score",
                   [](Session& session, Arguments&) {
                       // One call gives both values, so they belong to the same moment. They are
                       // relative to the pitch, hence the conversions below.
                       const auto [position, velocity] = Ball().State();
                       session.Print("{}", PointText(Ball().Pitch().ToWorld(position)));
                       session.Print("{}", PointText(Ball().Pitch().DirectionToWorld(velocity)));
                       session.Print("{} - {}", Ball().ScoreBlue(), Ball().ScoreRed());
                   });

const Command CLAIM_TOUCH("claim-touch", "X Y Z", "tells the server that the football was kicked at that velocity",
                          &ClaimTouch);

const Command CLAIM_KNOCK("claim-knock", "X Y Z", "tells the server that the high-jump bar has moved by that much",
                          &ClaimKnock);

} // namespace
} // namespace pimlet::drive
