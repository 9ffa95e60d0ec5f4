// The achievement for being part of a stack of avatars that stand on each other's heads.
#pragma once

namespace pimlet {

class NetworkedPimlet;

class PimletTowerAchievement {
public:
    static constexpr int REQUIRED_HEIGHT = 4;
    static constexpr int MAX_HEIGHT = 32; // a limit on the walk, since peers could claim to stand in a circle
    static constexpr float HOLD_TIME = 1;
    static constexpr float CHECK_INTERVAL = 0.2f;

    // Every frame, with the owned avatar.
    static void Update(NetworkedPimlet& avatar);

    // Avatars side by side on one head make one level.
    static int GetTowerHeight(const NetworkedPimlet& avatar);
};

} // namespace pimlet
