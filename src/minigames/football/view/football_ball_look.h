// Draws the ball: its place, its spin, its trail and its marks on the ground.
#pragma once

#include "engine/base/math.h"
#include "engine/base/ref.h"

namespace pimlet {

class Fields;
class FootballLocalPlayer;
class FootballPitch;
class FootballPrediction;
class SceneObject;
class Trail;

class FootballBallLook {
public:
    static constexpr float TRAIL_SPEED = 14;

    void Describe(Fields& fields);

    void Update(SceneObject& ball, FootballPitch& pitch, const FootballPrediction& prediction,
                const FootballLocalPlayer& player);
    // The puffs in which the ball goes back to the kickoff.
    void PlayReturn(const FootballPitch& pitch, Vec3 from, Vec3 to);

private:
    void Spin(Vec3 worldVelocity, float radius, bool isOnFloor);

    Ref<SceneObject> m_visual;
    Ref<Trail> m_trail;
    Vec3 m_angularVelocity; // radians a second, in the world
    Vec3 m_drawnAt;
    bool m_visualsSettled = false;
};

} // namespace pimlet
