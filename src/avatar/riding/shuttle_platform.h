// A platform that goes to and fro by the network's clock, so that it is in the same place for everybody without sending
// anything. Being networked is what lets riders name it as their frame.
#pragma once

#include "engine/net/net_component.h"

namespace pimlet {

class RigidBody;

class ShuttlePlatform : public NetComponent {
public:
    void Describe(Fields& fields) override;

private:
    void OnCreate() override;
    void OnFixedUpdate() override;

    void FollowNetworkClock();

    Vec3 m_travel; // in the object's own space
    float m_travelTime = 6;
    float m_waitTime = 2;

    Ref<RigidBody> m_body;
    Vec3 m_start;
    double m_time = 0;
};

} // namespace pimlet
