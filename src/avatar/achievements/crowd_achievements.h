// The two achievements for being in town together with very many others.
#pragma once

namespace pimlet {

class NetworkedPimlet;

class CrowdAchievements {
public:
    static constexpr float CHECK_INTERVAL = 1;
    static constexpr float SECOND_UNLOCK_DELAY = 5; // so that the two toasts do not collide

    // Every frame, with the owned avatar.
    static void Update(NetworkedPimlet& avatar);
};

} // namespace pimlet
