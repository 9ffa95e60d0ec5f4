/*
 * Runs a shared race as a phase machine on the server and passes its progress to the clients
 * through synced values. Each server frame, Tick settles waiting claims and then moves the phase
 * on, from IDLE through PREPARATION, STARTING, STARTED and ENDED back to IDLE. Clients ask to
 * join, leave or finish by calls, and a join or finish reaches the id lists only once the server's
 * own checks pass. On a client, a new phase resets the obstacles when needed, then goes to the
 * LocalRacer and the listeners.
 */
#include "minigames/race/race_mini_game_manager.h"

#include "avatar/networked_pimlet.h"
#include "avatar/pimlet_spawner.h"
#include "core/game_manager.h"
#include "core/presence/rich_presence_manager.h"
#include "engine/content/fields.h"
#include "engine/net/network_manager.h"
#include "minigames/race/course/moving_obstacle.h"

namespace pimlet {

void RaceMiniGameManager::Describe(Fields& fields) {
    fields("maxPlayerCount", m_maxPlayerCount)("minPlayerCount", m_minPlayerCount);
    fields("preparationDuration", m_preparationDuration)("startingDuration", m_startingDuration);
    fields("maxGameDuration", m_maxGameDuration)("maxWaitDuration", m_maxWaitDuration);
    fields("minFinishTime", m_minFinishTime)("endedDuration", m_endedDuration)("movingObstacles", m_movingObstacles);
    m_racer.Describe(fields);
}

void RaceMiniGameManager::OnCreate() {
    const auto announceIds = [this](SyncOperation, int, NetSide side) {
        if (side == NetSide::Client) IdsChanged();
    };
    m_participantsIds.Changed.Connect(this, announceIds);
    m_finishedIds.Changed.Connect(this, announceIds);
}

void RaceMiniGameManager::OnEnable() {
    m_state.Changed.Connect(this, &RaceMiniGameManager::OnChangeState);
    UnstuckService::Register(*this);
    RichPresenceManager::Register(this);
}

void RaceMiniGameManager::OnDisable() {
    m_state.Changed.Disconnect(this);
    UnstuckService::Unregister(*this);
    RichPresenceManager::Unregister(this);
}

void RaceMiniGameManager::OnStartServer() {
    if (auto* spawner = PimletSpawner::Instance()) spawner->OnDespawned.Connect(this, &RaceMiniGameManager::Forget);
}

void RaceMiniGameManager::OnStopServer() {
    if (auto* spawner = PimletSpawner::Instance()) spawner->OnDespawned.Disconnect(this);
}

void RaceMiniGameManager::OnUpdate() {
    m_timer.Update(Clock::DeltaTime());
    if (IsServer()) Tick();
    if (IsClient()) m_racer.Update();
}

void RaceMiniGameManager::OnFixedUpdate() {
    for (const auto& obstacle : m_movingObstacles) obstacle->CustomFixedUpdate(IsLocalPlayerInGame());
}

void RaceMiniGameManager::OnChangeState(EState, EState next, NetSide side) {
    if (side != NetSide::Client) return;
    if (next == EState::STARTING) {
        for (const auto& obstacle : m_movingObstacles) obstacle->SetInitState();
    }
    m_racer.Follow(next);
    StateChanged(next);
}

int RaceMiniGameManager::LocalClientId() const {
    return IsClient() ? Network().Client().ClientId() : NO_CLIENT;
}

void RaceMiniGameManager::ResyncParticipation(bool isInside) {
    if (!IsOpen() || isInside == IsAlreadyParticipating()) return;
    if (!isInside) return StopParticipating_ServerRpc();
    // CanJoin checks idleness and room again on the server; asking here first spares calls that it
    // would turn down.
    const NetworkedPimlet* pimlet = GameManager::LocalPimlet();
    if (pimlet && !pimlet->IsAfk() && !IsFull()) StartParticipating_ServerRpc();
}

bool RaceMiniGameManager::ReachFinishLine() {
    if (!IsLocalPlayerInGame() || State() != EState::STARTED) return false;
    // The local run ends without waiting for the server, so returning true does not mean that the
    // server will accept the finish.
    m_racer.Finish();
    ReachFinishLine_ServerRpc();
    return true;
}

std::optional<RichPresence> RaceMiniGameManager::TryGetPresence(const NetworkedPimlet&) const {
    if (!IsLocalPlayerInGame()) return std::nullopt;
    const bool hasFinished = m_finishedIds.Contains(LocalClientId());
    // Counts the other racers, so 4 participants give 3. The floor of 0 covers a list already
    // empty while the local racer still takes part.
    return RichPresence{hasFinished ? RichPresenceSituation::RaceFinished : RichPresenceSituation::MultiRace,
                        std::max(m_participantsIds.Count() - 1, 0)};
}

void RaceMiniGameManager::Join(Connection& sender) {
    const int id = sender.ClientId();
    // A join that is allowed but not yet borne out by the avatar's position waits for up to
    // CLAIM_PATIENCE, 1 second, and is tried again by SettleClaims.
    if (CanJoin(id) && !TryAdmit(id)) m_awaitedJoins.Await(id, Clock::UnscaledTime() + CLAIM_PATIENCE);
}

// Only an avatar's despawn frees the slot of somebody who leaves, so a connection without one gets none.
bool RaceMiniGameManager::CanJoin(int32_t clientId) const {
    const NetworkedPimlet* pimlet = NetworkedPimlet::Find(clientId);
    return IsOpen() && !IsFull() && !m_participantsIds.Contains(clientId) && pimlet && !pimlet->IsAfk();
}

bool RaceMiniGameManager::TryAdmit(int32_t clientId) {
    if (!SeenByServer::IsIn(m_racer.JoinZone(), clientId, CLAIM_REACH)) return false;
    m_participantsIds.Add(clientId);
    // Only the join that reaches the minimum starts the preparation: with a minimum of 2, the
    // second racer starts the 60 seconds and a third leaves the timer alone.
    if (State() == EState::IDLE && m_participantsIds.Count() == m_minPlayerCount) {
        Enter(EState::PREPARATION, m_preparationDuration);
    }
    return true;
}

void RaceMiniGameManager::Leave(Connection& sender) {
    // Done even when the race is closed, so that a waiting join cannot admit a player who has
    // since left. From STARTING on, leaving no longer takes anybody off the list.
    m_awaitedJoins.Forget(sender.ClientId());
    if (!IsOpen()) return;
    m_participantsIds.Remove(sender.ClientId());
    if (State() == EState::PREPARATION && m_participantsIds.Count() < m_minPlayerCount) Enter(EState::IDLE);
}

void RaceMiniGameManager::ReportFinish(Connection& sender) {
    const int id = sender.ClientId();
    if (State() != EState::STARTED || m_finishedIds.Contains(id)) return;
    if (!m_participantsIds.Contains(id)) {
        return m_strangeFinishes.Write(id, "Non-participating client {} reached the finish line", id);
    }
    // Measured from m_startedTime, since m_timeElapsed goes back to 0 at the first finish. With a
    // minimum of 5, a finish at 3.2 seconds is logged and dropped.
    const double elapsed = Clock::Time() - m_startedTime;
    if (elapsed < m_minFinishTime) {
        return m_earlyFinishes.Write(id, "Client {} finished the race too fast ({:.2f}s < {:.2f}s), ignored", id,
                                     elapsed, m_minFinishTime);
    }
    if (!TryTakeFinish(id)) m_awaitedFinishes.Await(id, Clock::UnscaledTime() + CLAIM_PATIENCE);
}

bool RaceMiniGameManager::TryTakeFinish(int32_t clientId) {
    if (!SeenByServer::IsIn(m_racer.FinishLine(), clientId, CLAIM_REACH)) return false;
    // Must come before the Add, which ends the emptiness tested here. This restarts the clock that
    // IsRaceOver reads: after a winner at 40 seconds, a limit of 60 lets the others run until 100,
    // or less if m_maxWaitDuration is shorter.
    if (m_finishedIds.IsEmpty()) m_timeElapsed = 0;
    m_finishedIds.Add(clientId);
    return true;
}

void RaceMiniGameManager::Forget(NetworkedPimlet&, int clientId) {
    // Taking a racer off can end the race: if 2 of 3 have finished and the third despawns,
    // IsRaceOver compares 2 with 2.
    m_participantsIds.Remove(clientId);
    m_finishedIds.Remove(clientId);
    m_strangeFinishes.Forget(clientId);
    m_earlyFinishes.Forget(clientId);
    m_farFinishes.Forget(clientId);
    m_awaitedJoins.Forget(clientId);
    m_awaitedFinishes.Forget(clientId);
}

void RaceMiniGameManager::Enter(EState state, float duration) {
    m_state = state;
    m_timer.Start(duration);
}

// Those that the poses have not borne out in time are dropped.
void RaceMiniGameManager::SettleClaims() {
    // CanJoin is asked again for each waiting player, because the race may have filled up or
    // started since the claim came.
    if (!m_awaitedJoins.IsEmpty()) {
        m_awaitedJoins.Settle([this](int32_t id) { return CanJoin(id); }, [this](int32_t id) { return TryAdmit(id); });
    }
    if (m_awaitedFinishes.IsEmpty()) return;
    const auto mayFinish = [this](int32_t id) {
        return State() == EState::STARTED && m_participantsIds.Contains(id) && !m_finishedIds.Contains(id);
    };
    const auto refuse = [this](int32_t id) {
        m_farFinishes.Write(id, "Client {} reported a finish away from the finish line, ignored", id);
    };
    m_awaitedFinishes.Settle(
        mayFinish, [this](int32_t id) { return TryTakeFinish(id); }, refuse);
}

void RaceMiniGameManager::Tick() {
    // Claims go before the phase, so that a finish borne out in this frame counts before
    // IsRaceOver is asked.
    SettleClaims();
    switch (State()) {
        case EState::IDLE: break;
        case EState::PREPARATION:
            if (!m_timer.IsRunning() || IsFull()) ClosePreparation();
            break;
        case EState::STARTING:
            if (m_timer.IsRunning()) break;
            Enter(EState::STARTED);
            m_timeElapsed = 0;
            m_startedTime = Clock::Time();
            break;
        case EState::STARTED:
            m_timeElapsed += Clock::DeltaTime();
            if (IsRaceOver()) Enter(EState::ENDED, m_endedDuration);
            break;
        case EState::ENDED:
            if (m_timer.IsRunning()) break;
            Enter(EState::IDLE);
            // Racers stay listed through ENDED unless they despawn; clearing them now means that
            // everybody joins afresh for the next race.
            m_participantsIds.Clear();
            m_finishedIds.Clear();
            break;
    }
}

void RaceMiniGameManager::ClosePreparation() {
    // Players may have gone idle since joining. The walk runs backwards because RemoveAt shifts
    // what follows: dropping index 2 moves index 3 into its place, and that one has already been
    // checked.
    for (int i = m_participantsIds.Count() - 1; i >= 0; --i) {
        if (NetworkedPimlet::IsClientAfk(m_participantsIds[i])) m_participantsIds.RemoveAt(i);
    }
    if (m_participantsIds.Count() < m_minPlayerCount) return Enter(EState::IDLE);
    m_finishedIds.Clear();
    Enter(EState::STARTING, m_startingDuration);
}

bool RaceMiniGameManager::IsRaceOver() const {
    // A race that everybody has left ends too, since 0 finishers are no fewer than 0 participants.
    return m_timeElapsed > m_maxGameDuration || m_finishedIds.Count() >= m_participantsIds.Count() ||
           (!m_finishedIds.IsEmpty() && m_timeElapsed > m_maxWaitDuration);
}

} // namespace pimlet
