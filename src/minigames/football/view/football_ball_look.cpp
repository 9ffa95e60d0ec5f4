/*
 * Turns the predicted ball state into what is seen. Update places the object, spins its visual,
 * switches the trail by speed and passes the position and kick charge to the pitch's visuals. It
 * works in pitch space until the pitch converts a value to world space, and it stops redrawing
 * once nothing changes.
 */
#include "minigames/football/view/football_ball_look.h"

#include "avatar/effects/player_spawn_fx.h"
#include "engine/base/clock.h"
#include "engine/content/fields.h"
#include "engine/render/trail.h"
#include "minigames/football/football_local_player.h"
#include "minigames/football/football_pitch.h"
#include "minigames/football/rules/football_prediction.h"

namespace pimlet {
namespace {

constexpr float AIR_SPIN_DRAG = 0.3f;

} // namespace

void FootballBallLook::Describe(Fields& fields) {
    fields("visual", m_visual)("trail", m_trail);
}

void FootballBallLook::Update(SceneObject& ball, FootballPitch& pitch, const FootballPrediction& prediction,
                              const FootballLocalPlayer& player) {
    const Vec3 position = prediction.DrawnPosition();
    const bool isSettled = prediction.IsStill() && !player.IsOnPitch() && LengthSq(m_angularVelocity) < 1e-4f &&
                           DistanceSq(position, m_drawnAt) < 1e-6f;
    // The exchange lets the first settled frame through, so the final state is drawn once before
    // later frames are skipped. A local player on the pitch prevents settling, because the charge
    // shown below can change while the ball lies still.
    if (std::exchange(m_visualsSettled, isSettled) && isSettled) return;

    const FootballArena& arena = pitch.Arena();
    const Vec3 velocity = pitch.DirectionToWorld(prediction.Ball().Velocity);
    m_drawnAt = position;
    ball.SetPosition(pitch.ToWorld(position));
    Spin(velocity, arena.BallRadius, position.y <= arena.RestHeight() + 0.01f);
    if (m_trail) m_trail->emitting = glm::length(velocity) > TRAIL_SPEED;
    pitch.UpdateBallVisuals(position, player.CanKick() || player.IsCharging(), player.Charge01());
}

void FootballBallLook::PlayReturn(const FootballPitch& pitch, Vec3 from, Vec3 to) {
    // The ball's position is its centre, so the puff is lowered by one radius to its underside.
    PlayerSpawnFX::PlayDespawn(pitch.ToWorld(from) - UP * pitch.Arena().BallRadius);
    PlayerSpawnFX::PlaySpawn(pitch.ToWorld({to.x, pitch.Arena().FloorY, to.z}));
}

void FootballBallLook::Spin(Vec3 worldVelocity, float radius, bool isOnFloor) {
    const float deltaTime = Clock::DeltaTime();
    // On the floor the ball rolls without slipping: at speed 5 and radius 0.25 it turns 20 radians
    // a second. In the air it keeps its last spin, of which about 74% is left after a second.
    m_angularVelocity =
        isOnFloor ? glm::cross(UP, worldVelocity) / radius : m_angularVelocity * std::exp(-AIR_SPIN_DRAG * deltaTime);
    const float rate = glm::length(m_angularVelocity);
    if (!m_visual || rate < 1e-3f) return;
    // Multiplying from the left turns the visual about a world axis, and normalizing keeps
    // rounding errors from building up over many frames.
    m_visual->SetRotation(
        glm::normalize(AngleAxis(Degrees(rate * deltaTime), m_angularVelocity) * m_visual->Rotation()));
}

} // namespace pimlet
