// A player who gives the server something to save all the time: they claim a house, and then refurnish it, write
// letters, vote and earn points as fast as the rules allow. They keep a receipt for all that the server confirms.
#pragma once

#include <deque>

#include "clients/bare_client.h"
#include "engine/base/random.h"

namespace pimlet {

struct Receipt {
    enum class Kind { Layout, Letter, Vote, LeaderboardEntry, Points };

    std::string ToString() const;

    Kind kind;
    // The house's id, the letter's text or the player's name.
    std::string subject;
    // The layout's revision or the points. Both only ever grow.
    int value = 0;
    double confirmedAt = 0;
};

class Resident : public BareClient {
public:
    // The revision of a layout is its first piece's yaw, which leaves room for this many visits to one server.
    static constexpr int MAX_VISITS = 10;

    // They live in the town's house of that index, and write to the others among the first `neighbours`.
    Resident(const TownFacts& town, uint16_t port, int index, int neighbours, int visit = 0);

    const std::vector<Receipt>& Receipts() const { return m_receipts; }

private:
    void Act(double now) override;
    void OnCall(const Address& address, WireReader& arguments) override;

    void Refurnish();
    void WriteLetter();
    void VoteAndEarnPoints();
    void Settle(std::deque<Receipt>& waiting, bool accepted);

    const TownFacts::House& m_house;
    int m_neighbours;
    Random m_random;
    int16_t m_revision;
    int16_t m_points;
    double m_nextChore = 0;
    double m_nextLetter = 0;
    bool m_hasVoted = false;
    // The server answers each kind of request in order.
    std::deque<Receipt> m_waitingLayouts, m_waitingLetters, m_waitingVotes, m_waitingPoints;
    std::vector<Receipt> m_receipts;
};

} // namespace pimlet
