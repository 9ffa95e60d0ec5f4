/*
 * Turns and bobs an optional display object by the clock, and answers an entering avatar by
 * looking up the hat key and sending a request through that avatar. The trigger still gives its
 * hat when no display is set.
 */
#include "avatar/look/hat_giver_trigger.h"

#include "avatar/networked_pimlet.h"
#include "core/catalogues/hat_database.h"
#include "engine/content/fields.h"

namespace pimlet {

void HatGiverTrigger::Describe(Fields& fields) {
    fields("hatKey", m_hatKey)("display", m_display)("displaySpinSpeed", m_displaySpinSpeed);
    fields("displayBobSpeed", m_displayBobSpeed)("displayBobHeight", m_displayBobHeight);
}

void HatGiverTrigger::OnStart() {
    // The bob is added to this fixed position and not to the current one, so it cannot drift.
    if (m_display) m_displayBasePosition = m_display->LocalPosition();
}

void HatGiverTrigger::OnUpdate() {
    if (!m_display) return;
    const double now = Clock::Time();
    const auto bob = static_cast<float>(std::sin(now * m_displayBobSpeed));
    // The remainder is taken in double before narrowing, which keeps the angle exact after a long
    // run: at 45 degrees a second, 10 seconds give 450, so 90.
    m_display->SetLocalRotation(FromYaw(static_cast<float>(std::fmod(now * m_displaySpinSpeed, 360))));
    m_display->SetLocalPosition(m_displayBasePosition + UP * m_displayBobHeight * bob);
}

void HatGiverTrigger::OnAvatarEnter(NetworkedPimlet& pimlet) {
    const HatData* hat = HatDatabase::Instance() ? HatDatabase::Instance()->TryGetByKey(m_hatKey) : nullptr;
    if (!hat) return Log::Warning("[HatGiverTrigger] Unknown hat '{}'", m_hatKey);
    if (pimlet.HatId() == hat->Id) return;

    pimlet.RequestHat(hat->Id, /*announce=*/true);
}

} // namespace pimlet
