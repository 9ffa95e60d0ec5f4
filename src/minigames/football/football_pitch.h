// The pitch as a place: the frame that the ball's rules work in, the arena, and the things round it that follow the
// game. Those are all optional, and a server has none.
#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "minigames/football/rules/football_touch.h"
#include "minigames/football/view/football_goal.h"

namespace pimlet {

class Character;
class FootballGoalNet;
class FootballScoreboard;
class ParticleEmitter;

class FootballPitch : public Component {
public:
    void Describe(Fields& fields) override;

    const FootballArena& Arena() const { return m_arena; }
    Vec3 KickoffPosition() const { return {m_kickoff.x, m_arena.RestHeight(), m_kickoff.z}; }

    Vec3 ToLocal(Vec3 world) const { return Object().ToLocalPoint(world); }
    Vec3 ToWorld(Vec3 local) const { return Object().ToWorldPoint(local); }
    Vec3 DirectionToLocal(Vec3 world) const { return Object().ToLocalDirection(world); }
    Vec3 DirectionToWorld(Vec3 local) const { return Object().ToWorldDirection(local); }
    bool IsNear(Vec3 world, float margin) const { return m_arena.Contains(ToLocal(world), margin); }
    FootballPlayerBody MakeBody(const Character& character) const;
    // The middle of the goal's mouth.
    Vec3 GetGoalWorldPosition(int goalIndex) const;
    SceneObject& PromptAnchor() const { return m_promptAnchor ? *m_promptAnchor : Object(); }

    void SetScore(int blue, int red);
    void PlayGoal(const FootballGoal& goal);
    void HitNet(Vec3 world, float speed);
    // Moves the shadow, the kick ring and the prompt anchor to the ball.
    void UpdateBallVisuals(Vec3 ball, bool showRing, float charge);

private:
    void LayOnFloor(SceneObject& mark, Vec3 ball, float lift, float size) const;
    void PlacePromptAnchor(Vec3 ball);

    FootballArena m_arena;
    Vec3 m_kickoff;
    Ref<FootballScoreboard> m_scoreboard;
    std::vector<Ref<FootballGoalNet>> m_nets;
    std::vector<Ref<ParticleEmitter>> m_goalEffects; // by goal
    Ref<SceneObject> m_ballShadow;
    Ref<SceneObject> m_kickRing;
    Ref<SceneObject> m_promptAnchor;
};

} // namespace pimlet
