/*
 * Translates between the world and the pitch's own frame, and places the visuals that follow the
 * ball. MakeBody brings an avatar into that frame for the rules, while UpdateBallVisuals takes the
 * ball's local position back out to the world. The scene pieces may be unset, so each is checked
 * before use.
 */
#include "minigames/football/football_pitch.h"

#include "engine/base/clock.h"
#include "engine/content/fields.h"
#include "engine/physics/character/character.h"
#include "engine/render/camera.h"
#include "engine/render/particle_emitter.h"
#include "minigames/football/view/football_goal_net.h"
#include "minigames/football/view/football_scoreboard.h"

namespace pimlet {
namespace {

// The ring lies slightly higher than the shadow, so the two do not flicker through each other or
// the floor.
constexpr float SHADOW_LIFT = 0.012f, RING_LIFT = 0.016f;
constexpr float SHADOW_SHRINK_HEIGHT = 6;
constexpr float PROMPT_CLEARANCE = 0.9f;

// The ring tightens and quickens as a kick charges.
float KickRingSize(float charge) {
    // From no charge to a full one the pulse goes from 6 to 20 radians a second and the middle
    // size from 1.6 to 1.05, with a swing of 4 percent either way.
    const auto pulse = static_cast<float>(std::sin((charge * 14 + 6) * Clock::Time()));
    return (1.6f - 0.55f * Clamp01(charge)) * (1 + 0.04f * pulse);
}

} // namespace

void FootballPitch::Describe(Fields& fields) {
    fields("arena", m_arena)("kickoff", m_kickoff)("scoreboard", m_scoreboard)("nets", m_nets);
    fields("goalEffects", m_goalEffects)("ballShadow", m_ballShadow)("kickRing", m_kickRing);
    fields("promptAnchor", m_promptAnchor);
}

// The feet are converted as a point, but velocity and facing as directions, so that the pitch's
// position is not mixed into them.
FootballPlayerBody FootballPitch::MakeBody(const Character& character) const {
    return {.Feet = ToLocal(character.Object().Position()),
            .Velocity = DirectionToLocal(character.Velocity()),
            .Facing = FootballTouch::Horizontal(DirectionToLocal(character.Object().Forward()), RIGHT),
            .Radius = character.Mover().Radius(),
            .Height = character.Mover().Height(),
            .Crouching = character.IsCrouching(),
            .Grounded = character.IsGrounded()};
}

Vec3 FootballPitch::GetGoalWorldPosition(int goalIndex) const {
    // Throws if the index is out of range, so callers check it first.
    const FootballGoalShape& goal = m_arena.Goals.at(goalIndex);
    return ToWorld({goal.LineX, m_arena.FloorY + goal.BarY / 2, goal.CenterZ});
}

void FootballPitch::SetScore(int blue, int red) {
    if (m_scoreboard) m_scoreboard->SetScore(blue, red);
}

void FootballPitch::PlayGoal(const FootballGoal& goal) {
    if (m_scoreboard) m_scoreboard->ShowGoal(goal);
    // The effects may be fewer than the goals or have gaps. The scoreboard has shown the goal by
    // then and does not depend on them.
    if (goal.goalIndex >= m_goalEffects.size() || !m_goalEffects[goal.goalIndex]) return;
    ParticleEmitter& effect = *m_goalEffects[goal.goalIndex];
    effect.style.colors = {goal.GetScoringColor(), Lerp(goal.GetScoringColor(), Color::White(), 0.6f)};
    effect.Play();
}

void FootballPitch::HitNet(Vec3 world, float speed) {
    for (const Ref<FootballGoalNet>& net : m_nets) {
        if (net) net->Hit(world, speed);
    }
}

void FootballPitch::UpdateBallVisuals(Vec3 ball, bool showRing, float charge) {
    if (m_ballShadow) {
        // Runs from 0 for a resting ball to 1 at 6 above that, which shrinks the shadow from 2.4
        // to 1.08 ball radii. Halfway up it is 1.74.
        const float height = Clamp01((ball.y - m_arena.RestHeight()) / SHADOW_SHRINK_HEIGHT);
        LayOnFloor(*m_ballShadow, ball, SHADOW_LIFT, (1 - 0.55f * height) * 2.4f * m_arena.BallRadius);
    }
    if (m_kickRing) {
        m_kickRing->SetActive(showRing);
        if (showRing) LayOnFloor(*m_kickRing, ball, RING_LIFT, KickRingSize(charge));
    }
    if (m_promptAnchor) PlacePromptAnchor(ball);
}

void FootballPitch::LayOnFloor(SceneObject& mark, Vec3 ball, float lift, float size) const {
    // The quarter turn lays the mark's own x and y along the floor, which is why size goes to
    // those two and z stays 1.
    mark.SetPose(ToWorld({ball.x, m_arena.FloorY + lift, ball.z}), Object().Rotation() * AngleAxis(90, RIGHT));
    mark.SetLocalScale({size, size, 1});
}

// The caller has checked that there is an anchor.
void FootballPitch::PlacePromptAnchor(Vec3 ball) {
    const Vec3 place = ToWorld(ball) + UP * (m_arena.BallRadius + PROMPT_CLEARANCE);
    m_promptAnchor->SetPosition(place);
    if (const Camera* camera = Camera::Main()) {
        const Vec3 view = Horizontal(place - camera->Object().Position());
        // The anchor turns only about the vertical. With the camera right above or below there is
        // no direction to face, so it keeps its last rotation.
        if (LengthSq(view) > 1e-4f) m_promptAnchor->SetRotation(LookRotation(view));
    }
}

} // namespace pimlet
