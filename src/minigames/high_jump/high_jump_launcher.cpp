/*
 * Picks a random throw, finds the local avatar at the bar and throws it, letting it pass through
 * the bar and a configured set of colliders meanwhile. The two rolls only yield numbers; Launch
 * applies them and remembers the rider, and Update has to keep running afterwards to end the
 * pass-through. ReleaseRider takes back what Launch ignored, so Launch calls it first in case an
 * earlier throw is still open.
 */
#include "minigames/high_jump/high_jump_launcher.h"

#include "avatar/movement/networked_third_person_character.h"
#include "avatar/networked_pimlet.h"
#include "avatar/riding/platform_rider_sync.h"
#include "avatar/sound/sound_manager.h"
#include "core/game_manager.h"
#include "engine/audio/audio.h"
#include "engine/base/clock.h"
#include "engine/base/random.h"
#include "engine/content/fields.h"

namespace pimlet {
namespace {

constexpr float LIFT_OFF_TIME = 0.1f;

} // namespace

void HighJumpLauncher::LaunchTier::Describe(Fields& fields) {
    fields("chance", Chance)("heightRange", HeightRange);
}

void HighJumpLauncher::Describe(Fields& fields) {
    fields("launchTiers", m_launchTiers)("launchMaxTilt", m_launchMaxTilt);
    fields("launchIgnoredColliders", m_launchIgnoredColliders)("riderReach", m_riderReach);
}

// Each tier's chance is taken off the roll before the next is tried, so chances are absolute
// shares. With the default tiers a roll of 0.25 misses 0.2, becomes 0.05 and lands in the second,
// 10 to 15 high; 0.5 misses all three.
float HighJumpLauncher::RollLaunchHeight(Random& random) const {
    float roll = random.Value();
    for (const LaunchTier& tier : m_launchTiers) {
        if (roll < tier.Chance) return random.Range(tier.HeightRange.x, tier.HeightRange.y);
        roll -= tier.Chance;
    }
    return 0;
}

Vec3 HighJumpLauncher::RollLaunchDirection(Random& random) const {
    const float tilt = random.Range(0.0f, m_launchMaxTilt);
    return FromEuler(tilt, random.Range(0.0f, 360.0f), 0) * UP;
}

Character* HighJumpLauncher::GetLocalRider(const Collider& bar) const {
    const NetworkedPimlet* own = GameManager::LocalPimlet();
    if (!own) return nullptr;
    const CharacterMover& mover = own->Character().Mover();
    const bool isBeside = glm::distance(bar.ClosestPoint(mover.Position()), mover.Position()) <= m_riderReach;
    return mover.GroundCollider() == &bar || isBeside ? &own->Character() : nullptr;
}

void HighJumpLauncher::Launch(Character& rider, Collider& bar, float height, Vec3 direction) {
    if (auto* riding = rider.Object().Get<PlatformRiderSync>()) riding->DetachFromPlatform();

    ReleaseRider();
    m_launchedRider = &rider;
    m_launchedTime = 0;
    m_ignored = m_launchIgnoredColliders;
    m_ignored.push_back(&bar);
    for (const Ref<Collider>& collider : m_ignored) {
        if (collider) rider.Mover().IgnoreCollision(*collider);
    }

    rider.Mover().PauseGroundConstraint(LIFT_OFF_TIME);
    // The root gives the upward speed that reaches the height, and dividing by direction.y keeps
    // it whatever the tilt. Gravity of -10 and a height of 5 give 10 upwards. Callers must pass a
    // direction that points up.
    rider.Launch(direction * (std::sqrt(-2 * rider.Gravity().y * height) / direction.y), true, true);
    if (SoundManager::IsInstanced())
        Audio::PlayOneShot(SoundManager::Instance()->BounceEventRef(), rider.Mover().Position());
}

void HighJumpLauncher::Update() {
    if (!m_launchedRider) return;
    m_launchedTime += Clock::DeltaTime();
    if (m_launchedTime < LAUNCH_MIN_IGNORE_TIME) return;
    const bool isRising = m_launchedRider->Velocity().y > 0 && !m_launchedRider->IsGrounded();
    // At the upper time limit the rider is released even if still overlapping.
    if (m_launchedTime >= LAUNCH_MAX_IGNORE_TIME || (!isRising && IsRiderClear())) ReleaseRider();
}

void HighJumpLauncher::ReleaseRider() {
    for (const Ref<Collider>& collider : m_ignored) {
        if (m_launchedRider && collider) m_launchedRider->Mover().IgnoreCollision(*collider, false);
    }
    m_launchedRider = nullptr;
}

bool HighJumpLauncher::IsRiderClear() const {
    return std::ranges::none_of(m_ignored, [&](const Ref<Collider>& collider) {
        return collider && m_launchedRider->Mover().Capsule().PenetrationInto(*collider);
    });
}

} // namespace pimlet
