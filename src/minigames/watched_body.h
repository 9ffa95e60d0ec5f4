// The kinematic body of a moving piece of a level, which rests while this game's player is too far away to see it. A
// dedicated server has no player, and leaves it at rest: riders tell it where they stand on the piece.
#pragma once

#include "engine/base/math.h"
#include "engine/base/ref.h"

namespace pimlet {

class RigidBody;
class SceneObject;

class WatchedBody {
public:
    // Pieces should not be drawn from farther than this.
    static constexpr float RANGE = 110;

    void Attach(SceneObject& object);

    // To be asked in every fixed step. The body only glides between steps while this holds.
    bool IsWatched();

    RigidBody* operator->() const;

private:
    Ref<RigidBody> m_body;
    Vec3 m_home;
    bool m_isWatched = false;
};

// From 0 to 1 in `moveTime`, a wait, back to 0 and another wait, with soft starts and stops. The time is within one
// such cycle.
float ThereAndBack(float time, float moveTime, float waitTime);

} // namespace pimlet
