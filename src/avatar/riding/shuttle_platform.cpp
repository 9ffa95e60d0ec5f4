/*
 * Works out in each fixed step where on its round trip the platform is, from a clock of its own
 * that FollowNetworkClock keeps near the network's.
 */
#include "avatar/riding/shuttle_platform.h"

#include "engine/content/fields.h"
#include "engine/net/network_manager.h"
#include "engine/physics/rigid_body.h"

namespace pimlet {

void ShuttlePlatform::Describe(Fields& fields) {
    fields.Required("travel", m_travel)("travelTime", m_travelTime)("waitTime", m_waitTime);
}

void ShuttlePlatform::OnCreate() {
    m_start = Object().Position();
    m_body = &Object().GetOrAdd<RigidBody>();
    m_body->SetInterpolated(true);
}

void ShuttlePlatform::OnFixedUpdate() {
    FollowNetworkClock();
    const float leg = m_waitTime + m_travelTime;
    const auto inCycle = float(std::fmod(m_time, 2.0 * leg));
    // With 2 to wait and 6 to travel, a leg is 8: time 5 gives (5 - 2) / 6, halfway out, and time
    // 13 the same share of the way back.
    const float progress = SmoothStep(0, 1, (std::fmod(inCycle, leg) - m_waitTime) / m_travelTime);
    m_body->MovePosition(m_start + m_body->Rotation() * m_travel * (inCycle < leg ? progress : 1 - progress));
}

// The network's clock moves by frames, and now and then steps back. This one runs evenly and leans towards it.
void ShuttlePlatform::FollowNetworkClock() {
    constexpr double MAX_DRIFT = 1, PULL = 0.01;
    m_time += Clock::DeltaTime();
    if (!IsSpawned()) return;
    const double drift = Network().Time().NetworkTime() - m_time;
    // Half a second of drift is corrected by 0.005 in a step; more than a second is made up at
    // once.
    m_time += std::abs(drift) > MAX_DRIFT ? drift : drift * PULL;
}

} // namespace pimlet
