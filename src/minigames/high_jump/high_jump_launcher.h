// The bar's revenge: as it springs back it may throw whoever stands on it. The server rolls the throw, and each client
// applies it to its own avatar.
#pragma once

#include <vector>

#include "engine/base/math.h"
#include "engine/base/ref.h"

namespace pimlet {

class Character;
class Collider;
class Fields;
class Random;

class HighJumpLauncher {
public:
    static constexpr float LAUNCH_MIN_IGNORE_TIME = 0.2f;
    static constexpr float LAUNCH_MAX_IGNORE_TIME = 10;

    struct LaunchTier {
        float Chance = 0;
        Vec2 HeightRange;

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields);

    // Zero for no launch.
    float RollLaunchHeight(Random& random) const;
    Vec3 RollLaunchDirection(Random& random) const;

    // The local avatar, if it stands on the bar or right beside it.
    Character* GetLocalRider(const Collider& bar) const;
    // The rider passes through the bar and its stands until it is clear of them again.
    void Launch(Character& rider, Collider& bar, float height, Vec3 direction);
    void Update();
    void ReleaseRider();

private:
    bool IsRiderClear() const;

    std::vector<LaunchTier> m_launchTiers{{0.2f, {1, 3}}, {0.1f, {10, 15}}, {0.05f, {130, 180}}};
    float m_launchMaxTilt = 30;
    std::vector<Ref<Collider>> m_launchIgnoredColliders;
    float m_riderReach = 0.25f;

    Ref<Character> m_launchedRider;
    std::vector<Ref<Collider>> m_ignored;
    float m_launchedTime = 0;
};

} // namespace pimlet
