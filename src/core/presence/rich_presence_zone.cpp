/*
 * Reports one authored situation while an avatar's position is in or at the collider. An enabled
 * zone stands in two lists, as a source in RichPresenceManager and as a zone in s_zones. OnEnable
 * adds both entries and OnDisable removes both, so neither list keeps a disabled zone.
 */
#include "core/presence/rich_presence_zone.h"

#include "avatar/networked_pimlet.h"
#include "core/presence/rich_presence_manager.h"
#include "engine/base/process_wide.h"
#include "engine/content/fields.h"
#include "engine/physics/collider.h"

namespace pimlet {
namespace {

// Compared with a squared distance, which saves the square root: 0.01 m squared is 0.0001.
constexpr float TOLERANCE_SQ = 0.0001f;

ProcessWide<std::vector<Ref<RichPresenceZone>>> s_zones;

} // namespace

const std::vector<Ref<RichPresenceZone>>& RichPresenceZone::All() {
    return *s_zones;
}

void RichPresenceZone::Describe(Fields& fields) {
    fields("situation", m_situation);
}

bool RichPresenceZone::Contains(Vec3 position) const {
    // A zone whose collider is missing or disabled contains nothing.
    return m_collider && m_collider->IsEnabled() &&
           DistanceSq(m_collider->ClosestPoint(position), position) < TOLERANCE_SQ;
}

std::optional<RichPresence> RichPresenceZone::TryGetPresence(const NetworkedPimlet& avatar) const {
    return Contains(avatar.Object().Position()) ? std::optional(RichPresence{m_situation}) : std::nullopt;
}

void RichPresenceZone::OnCreate() {
    m_collider = Object().Get<Collider>();
}

void RichPresenceZone::OnEnable() {
    RichPresenceManager::Register(this);
    s_zones->emplace_back(this);
}

void RichPresenceZone::OnDisable() {
    RichPresenceManager::Unregister(this);
    std::erase(*s_zones, Ref(this));
}

} // namespace pimlet
