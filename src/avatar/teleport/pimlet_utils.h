// Ways to move the local avatar elsewhere, and a few questions and switches that the mini-games share.
#pragma once

#include "engine/base/math.h"
#include "engine/base/ref.h"

namespace pimlet {

class Collider;
class NetworkedPimlet;
class SceneObject;

class PimletUtils {
public:
    static constexpr float FX_REQUEST_DURATION = 2;
    static constexpr float FREE_SPOT_STEP = 0.8f;
    static constexpr int FREE_SPOT_RINGS = 2;
    static constexpr int FREE_SPOT_ANGLES = 8;

    // The avatar arrives at once, beside the spot if somebody stands on it, and its controls stay locked for
    // `duration`. Without a destination it stays where it is, with a warning.
    static void TeleportTo(NetworkedPimlet& pimlet, const SceneObject* destination, float duration = 0);
    static void TeleportTo(NetworkedPimlet& pimlet, Vec3 position, Quat rotation, float duration = 0);
    // The same, while the screen is briefly black.
    static void TeleportWithFade(NetworkedPimlet& pimlet, const SceneObject* destination, float duration = 0);
    static void TeleportWithFade(NetworkedPimlet& pimlet, Vec3 position, Quat rotation, float duration = 0);

    // Lets everybody see a puff at both ends of the avatar's next teleport, if that comes soon.
    static void PlayFxOnNextTeleport(NetworkedPimlet& pimlet);

    static Vec3 FindFreeSpot(const NetworkedPimlet& pimlet, Vec3 position);

    // Several attractions may suspend the local avatar's double jump at once, so each holds the suspension in its own
    // name and lets go of only its own hold: the jump returns when the last holder lets go (or is gone). Disguises
    // stay blocked while any holder that does not allow them holds on.
    static void SetOwnedDoubleJumpSuspended(const Tracked& holder, bool suspended, bool allowPropDisguise = false);
    static bool IsOwnedInsideVolume(const Collider* volume);

    // The local avatar if the collider is its own, or null.
    static NetworkedPimlet* OwnedBehind(const Collider& collider);
};

} // namespace pimlet
