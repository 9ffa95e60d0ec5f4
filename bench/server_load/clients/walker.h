// An ordinary player, who walks without a pause and emotes and chats once a minute, and notes how well the server
// serves them.
#pragma once

#include <atomic>

#include "clients/bare_client.h"
#include "clients/pose_tally.h"
#include "engine/base/random.h"

namespace pimlet {

// What the walkers share across their threads.
struct Crowd {
    struct Whereabouts {
        std::atomic<uint32_t> avatarId;
        std::atomic<float> x, z;
    };

    explicit Crowd(int size) : walkers(size) {}

    // Where everybody really is, which tells whose poses each should be getting.
    std::vector<Whereabouts> walkers;
    std::atomic<int> joined = 0;
    std::atomic<bool> measuring = false;
    // The server's ticks in this span of wall time are those whose poses are counted, whenever they arrive, while
    // countingPoses is set.
    std::atomic<double> posesFrom = 0, posesUntil = 0;
    std::atomic<bool> countingPoses = false;
};

class Walker : public BareClient {
public:
    static constexpr size_t NEAREST_COUNT = 10;

    struct Notes {
        std::vector<double> chatDelaysMs;
        uint64_t receivedBytes = 0;
        double nearPoses = 0;
        // Summed over the avatars that were near.
        double nearSeconds = 0;
        // Poses that put a walker where none ever goes.
        int forgedPoses = 0;
    };

    Walker(const TownFacts& town, uint16_t port, Crowd& crowd, int index);

    Notes GetNotes() const;

private:
    void Act(double now) override;
    void OnCall(const Address& address, WireReader& arguments) override;
    void OnPoses(WireReader& message) override;

    void Arrive(double now);
    void Walk(double seconds);
    Vec3 PickSpot();
    void CountNearPoses();

    Crowd& m_crowd;
    int m_index;
    Random m_random;
    StreamedPose m_pose;
    Vec3 m_goal;
    double m_lastStep = 0;
    double m_nextChat = 0;
    double m_nextEmote = 0;

    Notes m_notes;
    uint32_t m_bytesCounted = 0;
    // Reading everybody's poses is costly, so only some walkers do.
    bool m_watchesPoses;
    std::optional<PoseTally> m_tally;
};

} // namespace pimlet
