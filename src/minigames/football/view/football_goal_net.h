// Makes the net on its object bulge where the ball hits it. The net's material does the moving, away from the
// object's origin.
#pragma once

#include "engine/scene/component.h"

namespace pimlet {

class FootballGoalNet : public Component {
public:
    void Describe(Fields& fields) override;

    // A hit far from this net is another's.
    void Hit(Vec3 world, float speed);

private:
    float m_maxBulge = 0.4f;
    double m_lastHitTime = -100;
    float m_lastStrength = 0;
};

} // namespace pimlet
