// Keeps the server's population of bots: ordinary avatars without an owner, which wander or dance in formation.
#pragma once

#include <optional>
#include <vector>

#include "engine/scene/component.h"

namespace pimlet {

class NetworkedPimlet;

class PimletBotManager : public Component {
public:
    // The most that one server carries at 30 frames a second while they arrive, wander and leave (docs/performance.md).
    static constexpr int MAX_BOTS = 900;

    // Made at its first use.
    static PimletBotManager& Instance();

    int BotCount();

    // Starts moving the population towards the count, a few bots a frame. Gives the number that it aims at, which is
    // smaller when there is too little room to dance or more were asked for than MAX_BOTS; empty when the server does
    // not run. Without a centre, the bots gather at the spawn points.
    std::optional<int> SetBotCount(int count, float emoteSpammerRatio, std::optional<Vec3> center = {},
                                   bool dance = false, Quat facing = {});

private:
    Routine MoveCountTowards(int target);
    void SpawnWanderer();
    void SpawnDancer();
    NetworkedPimlet* Spawn(const std::string& name, Vec3 position, Quat rotation);
    void DespawnNewest();

    std::vector<Ref<NetworkedPimlet>> m_bots;
    RoutineHandle m_setCountCo;
    // The count aimed at has been reached, or is on its way, and the log has yet to say so.
    bool m_reachedUnsaid = false;
    int m_botCounter = 0;
    float m_emoteSpammerRatio = 0.5f;
    std::optional<Vec3> m_customCenter;
    bool m_dance = false;
    float m_arrivalRadius = 0;
    float m_wanderRadius = 0;
    std::vector<Vec3> m_danceSpots;
    Quat m_danceFacing;
};

} // namespace pimlet
