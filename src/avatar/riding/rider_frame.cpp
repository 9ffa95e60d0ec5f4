/*
 * Looks up the carrier and the smoothing once, on construction; Carrier and both heights then
 * check that the component is still spawned, and give null or 0 if not.
 */
#include "avatar/riding/rider_frame.h"

#include "avatar/riding/platform_rider_sync.h"
#include "engine/net/net_transform.h"

namespace pimlet {

RiderFrame::RiderFrame(NetComponent* component, const NetComponent& rider) {
    if (!component || !component->IsSpawned() || component->IsSameNetObject(rider)) return;
    m_component = component;
    m_carrier = component->Object().Get<PlatformRiderSync>();
    m_isSmoothed = component->Object().Get<NetTransform>() != nullptr;
}

bool RiderFrame::IsLive() const {
    return m_component && m_component->IsSpawned();
}

// Needs a set frame that is not lost, for it does not check.
SceneObject& RiderFrame::Object() const {
    return m_component->Object();
}

PlatformRiderSync* RiderFrame::Carrier() const {
    return IsLive() ? m_carrier.Get() : nullptr;
}

float RiderFrame::CarrierHeight() const {
    return Carrier() ? Carrier()->Height() : 0;
}

float RiderFrame::DisplayedCarrierHeight() const {
    return Carrier() ? Carrier()->DisplayedHeight() : 0;
}

} // namespace pimlet
