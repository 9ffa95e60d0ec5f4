/*
 * Checks a player's position as the server holds it against a volume, and keeps claims with a
 * deadline that Settle tries on each call until they are taken, disallowed or too old.
 */
#include "minigames/seen_by_server.h"

#include "avatar/networked_pimlet.h"
#include "engine/base/clock.h"
#include "engine/physics/collider.h"

namespace pimlet {

bool SeenByServer::IsIn(const SceneObject* volume, int32_t clientId, float reach) {
    const Collider* collider = volume ? volume->Get<Collider>() : nullptr;
    if (!collider) return true;
    const NetworkedPimlet* pimlet = NetworkedPimlet::Find(clientId);
    if (!pimlet) return false;
    const Vec3 at = pimlet->Object().Position();
    return std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z) &&
           glm::distance(collider->ClosestPoint(at), at) <= reach;
}

// The deadline is looked at last, so a late claim still gets one more try. The entry is copied
// first, which keeps clientId valid for onDropped after the erase.
void AwaitedClaims::Settle(const Check& mayStand, const Check& isTaken, const std::function<void(int32_t)>& onDropped) {
    for (auto next = m_until.begin(); next != m_until.end();) {
        const auto [clientId, until] = *next;
        if (!mayStand(clientId)) {
            next = m_until.erase(next);
        } else if (isTaken(clientId)) {
            next = m_until.erase(next);
        } else if (Clock::UnscaledTime() > until) {
            next = m_until.erase(next);
            if (onDropped) onDropped(clientId);
        } else {
            ++next;
        }
    }
}

} // namespace pimlet
