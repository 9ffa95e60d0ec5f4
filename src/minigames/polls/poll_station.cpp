/*
 * Carries a vote from an answer to the server's tally and the new counts back to the clients'
 * displays. VoteForChoice records the vote locally and sends it; CountVote turns away repeats,
 * raises the synced count and saves. The changed list then reaches OnCountsChanged, which redraws.
 * The client does not wait for the server's verdict. Later changes of m_voteIndex all go through
 * SetVoteIndex, which keeps the tally shared between polls in step.
 */
#include "minigames/polls/poll_station.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "avatar/networked_pimlet.h"
#include "core/game_manager.h"
#include "core/localization/l10n.h"
#include "core/saves/save_utils.h"
#include "engine/audio/audio.h"
#include "engine/base/process_wide.h"
#include "engine/canvas/label.h"
#include "engine/content/fields.h"
#include "engine/net/connection.h"
#include "engine/net/network_manager.h"
#include "minigames/polls/poll_station_choice.h"

namespace pimlet {

namespace {

// The polls that hold a vote of the local player's.
ProcessWide<int> s_localVoteCount;

} // namespace

void PollStation::Describe(Fields& fields) {
    fields.Required("pollKey", m_pollKey).Required("choices", m_choices)("voteSound", m_voteSound);
    fields.Required("totalVoteCountText", m_totalVoteCountText)("minBarScale", m_minBarScale)("maxBarScale",
                                                                                              m_maxBarScale);
    fields.Required("maxVotedBarMesh", m_maxVotedBarMesh).Required("otherBarMesh", m_otherBarMesh);
}

void PollStation::OnStartServer() {
    Network().Server().OnRemoteConnectionState.Connect(this, &PollStation::OnRemoteConnectionState);
    // The voters are loaded before the early returns below, so they are known even when no counts
    // can be read.
    for (const int16_t entry : SaveUtils::LoadOr<std::vector<int16_t>>(VotersSaveKey(), {})) {
        m_voterEntries.insert(entry);
    }
    if (!SaveUtils::KeyExists(ServerSaveKey())) return;
    auto counts = SaveUtils::File().TryLoad<std::vector<int32_t>>(ServerSaveKey());
    if (!counts) return;
    // A save of another length is made to fit: 3, 5 becomes 3, 5, 0, 0, and extra counts are
    // dropped.
    counts->resize(CHOICE_COUNT);
    for (int i = 0; i < CHOICE_COUNT; ++i) m_voteCounts.Set(i, (*counts)[i]);
    Log::Info("[LoadSave] Votes for {} : {}", m_pollKey, fmt::join(*counts, ", "));
}

void PollStation::OnStopServer() {
    Network().Server().OnRemoteConnectionState.Disconnect(this);
    m_voterIds.clear();
    m_voterEntries.clear();
}

void PollStation::OnRemoteConnectionState(Connection& connection, RemoteConnectionState state) {
    // No connection comes back under the same id.
    if (state != RemoteConnectionState::Stopped) return;
    // A vote that came before the player had proven its pair still stands for the player. The avatar is still there.
    if (m_voterIds.contains(connection.ClientId()) && RememberEntry(EntryOf(connection.ClientId()))) SaveVotes();
    // Only now may the id go, since the check above needs it to tell whether this connection
    // voted.
    m_voterIds.erase(connection.ClientId());
    m_invalidVotes.Forget(connection.ClientId());
}

void PollStation::CountVote(Connection& voter, int32_t index) {
    if (index < 0 || index >= CHOICE_COUNT) {
        return m_invalidVotes.Write(voter.ClientId(), "Invalid choice index {}", index);
    }
    const int16_t entry = EntryOf(voter.ClientId());
    // A player without a proven entry has -1, which RememberEntry never stores, so only the
    // connection id can hold that player back.
    if (m_voterIds.contains(voter.ClientId()) || m_voterEntries.contains(entry)) return;
    m_voterIds.insert(voter.ClientId());
    RememberEntry(entry);
    m_voteCounts.Set(index, m_voteCounts[index] + 1);
    SaveVotes();
}

int16_t PollStation::EntryOf(int clientId) {
    const NetworkedPimlet* pimlet = NetworkedPimlet::Find(clientId);
    return pimlet ? pimlet->LeaderboardId() : -1;
}

bool PollStation::RememberEntry(int16_t entry) {
    // True only for a new entry, so that a disconnect writes the save only when there is something
    // to add.
    return entry >= 0 && m_voterEntries.insert(entry).second;
}

void PollStation::SaveVotes() {
    // Counts and voters go into one save call, as a count without its voter would let that player
    // vote again after a restart.
    SaveUtils::File().SaveInBackground(
        {{ServerSaveKey(), m_voteCounts.Items()},
         {VotersSaveKey(), std::vector<int16_t>(m_voterEntries.begin(), m_voterEntries.end())}});
}

void PollStation::OnStartClient() {
    if (SaveUtils::KeyExists(m_pollKey)) {
        // A poll that was emptied on the server may be voted in again.
        if (GetVoteCount().total > 0) SetVoteIndex(SaveUtils::Load<int32_t>(m_pollKey));
        Log::Info("[LoadSave] Vote for {} : {}", m_pollKey, m_voteIndex);
    }
    // Drawn once by hand, because the handlers connected below only report later changes.
    UpdateDisplay();
    m_voteCounts.Changed.Connect(this, &PollStation::OnCountsChanged);
    L10n::LocaleChanged().Connect(this, &PollStation::UpdateDisplay);
}

void PollStation::OnStopClient() {
    m_voteCounts.Changed.Disconnect(this);
    L10n::LocaleChanged().Disconnect(this);
    StopAllRoutines();
    // Takes this poll's vote out of the shared tally, or starting the client again would count it
    // twice. The saved vote stays.
    SetVoteIndex(NO_VOTE);
}

void PollStation::VoteForChoice(const PollStationChoice& choice) {
    // The position in m_choices is the index the server counts under. A choice that is not in the
    // list casts no vote.
    const auto found = std::ranges::find(m_choices, &choice, &Ref<PollStationChoice>::Get);
    if (!CanVote() || found == m_choices.end()) return;
    Audio::PlayOneShot(m_voteSound);
    // Must come before the call to the server, which sends m_voteIndex. It also makes CanVote
    // false, so a second press does nothing.
    SetVoteIndex(static_cast<int>(found - m_choices.begin()));
    RpcServer_SendVoteForChoice(m_voteIndex);
    SaveUtils::Save(m_pollKey, m_voteIndex);
}

void PollStation::DebugResetVote() {
    if (SaveUtils::KeyExists(m_pollKey)) SaveUtils::DeleteKey(m_pollKey);
}

void PollStation::SetVoteIndex(int index) {
    // The old vote is withdrawn before the new one is counted, so replacing a vote leaves the
    // tally as it was. With three other polls voted in, a first vote here raises it from 3 to 4
    // and starts the unlock. Restored votes count in the same way.
    if (HasVoted()) --*s_localVoteCount;
    m_voteIndex = index;
    if (!HasVoted() || ++*s_localVoteCount < POLLS_IN_TOWN) return;
    if (*s_localVoteCount > POLLS_IN_TOWN) Log::Error("Too many vote counted. Error in code");
    StartRoutine(UnlockAllPolls());
}

Routine PollStation::UnlockAllPolls() {
    co_await Seconds(2);
    // The avatar is looked up after the wait, since it may have come or gone in those two seconds.
    if (NetworkedPimlet* pimlet = GameManager::LocalPimlet()) pimlet->UnlockAchievement(AchievementId::ALL_POLLS);
}

PollStation::VoteCount PollStation::GetVoteCount() const {
    VoteCount count;
    for (const int32_t votes : m_voteCounts) {
        count.total += votes;
        count.max = std::max(count.max, votes);
    }
    return count;
}

void PollStation::OnCountsChanged(SyncOperation, int, NetSide side) {
    if (side != NetSide::Client) return;
    // An emptied poll forgets the local vote, which hides the results and lets the player vote
    // again.
    if (GetVoteCount().total == 0) SetVoteIndex(NO_VOTE);
    UpdateDisplay();
}

void PollStation::UpdateDisplay() {
    // Counts and choices are read by the same index, so nothing is drawn while the list has
    // another length.
    if (m_voteCounts.Count() != CHOICE_COUNT) return;
    const auto [total, max] = GetVoteCount();
    // A player's own first vote shows nothing until the server's count arrives, and the test also
    // keeps the division below from a zero total.
    const bool showsResults = HasVoted() && total > 0;
    m_totalVoteCountText->Object().SetActive(showsResults);
    m_totalVoteCountText->SetText(L10n::Format(L10n::UI, "poll.votes", total));
    for (int i = 0; i < CHOICE_COUNT; ++i) {
        if (!showsResults) {
            m_choices[i]->HideResult();
            continue;
        }
        // Counts of 3, 1, 0, 0 give the first choice 75 percent and, by default, a bar scale of
        // 0.925. Each share is rounded by itself, so three equal ones show 33 and add up to 99.
        // Tied leaders all get the mesh for the most votes.
        const double percent = 100.0 * m_voteCounts[i] / static_cast<double>(total);
        m_choices[i]->ShowResult({.percent = RoundToInt(percent),
                                  .barScale = Lerp(m_minBarScale, m_maxBarScale, static_cast<float>(percent / 100)),
                                  .barMesh = m_voteCounts[i] == max ? m_maxVotedBarMesh : m_otherBarMesh,
                                  .isOwnVote = i == m_voteIndex});
    }
}

} // namespace pimlet
