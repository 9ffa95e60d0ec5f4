// What a rider moves with: a networked platform, or another avatar.
#pragma once

#include "avatar/riding/rider_pose.h"

namespace pimlet {

class NetComponent;
class PlatformRiderSync;

class RiderFrame {
public:
    RiderFrame() = default;
    // Empty unless the component is spawned, and on another networked object than the rider.
    RiderFrame(NetComponent* component, const NetComponent& rider);

    // A frame that was destroyed or despawned is lost, which differs from never having had one.
    bool IsSet() const { return m_component != Ref<NetComponent>(); }
    bool IsLive() const;
    bool IsLost() const { return IsSet() && !IsLive(); }

    Ref<NetComponent> Source() const { return m_component; }
    SceneObject& Object() const;
    // Whether the network moves it, frame by frame rather than step by step.
    bool IsSmoothed() const { return m_isSmoothed; }

    // Null, and heights of 0, for a platform.
    PlatformRiderSync* Carrier() const;
    float CarrierHeight() const;
    float DisplayedCarrierHeight() const;

    bool operator==(const RiderFrame& other) const { return m_component == other.m_component; }

private:
    Ref<NetComponent> m_component;
    Ref<PlatformRiderSync> m_carrier;
    bool m_isSmoothed = false;
};

} // namespace pimlet
