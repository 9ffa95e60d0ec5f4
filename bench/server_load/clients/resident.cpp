#include "clients/resident.h"

#include "core/messages/housing_messages.h"
#include "core/messages/mail_messages.h"
#include "measure.h"

namespace pimlet {
namespace {

constexpr int REVISIONS_PER_VISIT = 360 / Resident::MAX_VISITS;
constexpr double CHORE_INTERVAL = 1.2;
constexpr double LETTER_INTERVAL = 5.3;
constexpr size_t LETTER_LENGTH = 1400;

// Each visit makes a new leaderboard entry under the same name, which its higher points tell apart.
int16_t StartingPoints(int visit) {
    return static_cast<int16_t>(1000 * (visit + 1));
}

} // namespace

std::string Receipt::ToString() const {
    constexpr std::string_view NAMES[] = {"layout of house", "letter", "vote", "leaderboard entry of", "points of"};
    return fmt::format("{} {} ({})", NAMES[static_cast<size_t>(kind)], subject, value);
}

Resident::Resident(const TownFacts& town, uint16_t port, int index, int neighbours, int visit)
    : BareClient(town, port, {fmt::format("Resident{}", index), StartingPoints(visit)}),
      m_house(town.houses.at(index)),
      m_neighbours(neighbours),
      m_random(index * MAX_VISITS + visit),
      m_revision(static_cast<int16_t>(visit * REVISIONS_PER_VISIT)),
      m_points(StartingPoints(visit)) {}

void Resident::Act(double now) {
    if (m_nextChore == 0) {
        Call(calls::VISIT_HOUSE, m_house.id, uint32_t{0});
        Call(calls::CLAIM_HOUSE, m_house.id);
        m_nextChore = now + CHORE_INTERVAL * (1 + m_random.Value());
        m_nextLetter = now + LETTER_INTERVAL * m_random.Value();
        m_waitingLayouts.push_back({Receipt::Kind::Layout, std::to_string(m_house.id), -1});
    }
    if (now >= m_nextChore) {
        m_nextChore = now + CHORE_INTERVAL;
        Refurnish();
        VoteAndEarnPoints();
    }
    if (now >= m_nextLetter) {
        m_nextLetter = now + LETTER_INTERVAL;
        WriteLetter();
    }
}

void Resident::Refurnish() {
    std::optional<FurnitureLayout> layout = m_house.fullLayout;
    m_revision = std::min<int16_t>(m_revision + 1, 359);
    layout->front().Yaw = m_revision;
    Call(calls::SAVE_LAYOUT, m_house.id, layout);
    m_waitingLayouts.push_back({Receipt::Kind::Layout, std::to_string(m_house.id), m_revision});
}

void Resident::WriteLetter() {
    const std::string opening = fmt::format("Letter {} from {}", m_random.Bits(), Name());
    Call(calls::SEND_LETTER, Town().houses[m_random.Range(0, m_neighbours)].id,
         opening + std::string(LETTER_LENGTH, '.'));
    m_waitingLetters.push_back({Receipt::Kind::Letter, opening});
}

// Neither has an answer, so the answer to a question that follows them stands in. A poll counts one vote for each
// connection, so each visit votes once.
void Resident::VoteAndEarnPoints() {
    if (!std::exchange(m_hasVoted, true)) {
        Call(calls::VOTE, int32_t{0});
        m_waitingVotes.push_back({Receipt::Kind::Vote});
    }
    Call(calls::ADD_POINTS, int16_t{1});
    Call(calls::ASK_TICK_RATE);
    m_waitingPoints.push_back({Receipt::Kind::Points, Name(), ++m_points});
}

void Resident::OnCall(const Address& address, WireReader& arguments) {
    if (address == AddressOf(calls::HOUSING_MESSAGE)) {
        const auto answer = arguments.Take<HousingMessage>();
        Settle(m_waitingLayouts, answer == HousingMessage::Claimed || answer == HousingMessage::LayoutSaved);
    } else if (address == AddressOf(calls::LETTER_RESULT)) {
        Settle(m_waitingLetters, arguments.Take<MailResult>() == MailResult::Sent);
    } else if (address == AddressOf(calls::ANSWER_TICK_RATE)) {
        Settle(m_waitingVotes, true);
        Settle(m_waitingPoints, true);
    } else if (address == AddressOf(calls::LEADERBOARD_TOKEN)) {
        m_receipts.push_back({Receipt::Kind::LeaderboardEntry, Name(), GetIdentity().points, WallTime()});
    }
}

void Resident::Settle(std::deque<Receipt>& waiting, bool accepted) {
    if (waiting.empty()) return;
    waiting.front().confirmedAt = WallTime();
    if (accepted) m_receipts.push_back(waiting.front());
    waiting.pop_front();
}

} // namespace pimlet
