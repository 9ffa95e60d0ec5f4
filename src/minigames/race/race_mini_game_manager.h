// The obstacle race that players run together. The server takes it through its phases and keeps who races and who has
// finished; each client's LocalRacer does the rest.
#pragma once

#include "core/messages/mini_game_messages.h"
#include "engine/base/refusal_log.h"
#include "engine/net/net_component.h"
#include "engine/net/synced_list.h"
#include "engine/net/synced_timer.h"
#include "minigames/race/local_racer.h"
#include "minigames/seen_by_server.h"

namespace pimlet {

class MovingObstacle;

class RaceMiniGameManager : public NetComponent, public IUnstuckContext, public IRichPresenceSource {
public:
    using EState = RaceState;

    // How far from a volume the server still takes what a racer claims there: the avatar's girth, and a pose a moment
    // old. A claim that comes before the server has seen the avatar there waits that long for it.
    static constexpr float CLAIM_REACH = 1;
    static constexpr double CLAIM_PATIENCE = 1;

    void Describe(Fields& fields) override;

    EState State() const { return m_state; }
    // In the order of joining, which is also that of the start points.
    const SyncedList<int32_t>& ParticipantsIds() const { return m_participantsIds; }
    // The winner comes first.
    const SyncedList<int32_t>& FinishedIds() const { return m_finishedIds; }
    const SyncedTimer& Timer() const { return m_timer; }
    int MinPlayerCount() const { return m_minPlayerCount; }
    int MaxPlayerCount() const { return m_maxPlayerCount; }

    // On a client.
    int LocalClientId() const;
    bool IsLocalPlayerInGame() const { return m_racer.IsParticipating(); }
    bool IsAlreadyParticipating() const { return m_participantsIds.Contains(LocalClientId()); }
    // Mends what an entry or an exit missed, as when the player stood in the zone before the race reopened.
    void ResyncParticipation(bool isInside);
    void TryEnableCheckpoint() { m_racer.EnableCheckpoint(); }
    void RespawnLocalPlayer() { m_racer.Respawn(); }
    // True when the finish was taken.
    bool ReachFinishLine();

    bool TryUnstuck(NetworkedPimlet& pimlet) override { return m_racer.TryUnstuck(pimlet); }
    std::optional<RichPresence> TryGetPresence(const NetworkedPimlet&) const override;

    // On a client: the phase has changed, or one of the two lists has.
    Signal<EState> StateChanged;
    Signal<> IdsChanged;

    ServerCall<> StartParticipating_ServerRpc{this, 0, From::AnyClient, &RaceMiniGameManager::Join};
    ServerCall<> StopParticipating_ServerRpc{this, 1, From::AnyClient, &RaceMiniGameManager::Leave};
    ServerCall<> ReachFinishLine_ServerRpc{this, 2, From::AnyClient, &RaceMiniGameManager::ReportFinish};

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;
    void OnStartServer() override;
    void OnStopServer() override;
    void OnStopClient() override { m_racer.Abandon(); }

    bool IsOpen() const { return State() <= EState::PREPARATION; }
    bool IsFull() const { return m_participantsIds.Count() >= m_maxPlayerCount; }
    void OnChangeState(EState previous, EState next, NetSide side);

    // On the server. A join counts only from the join zone, and a finish only from the finish line, as the server
    // sees the avatar; either may come a moment before the pose that bears it out.
    void Join(Connection& sender);
    bool CanJoin(int32_t clientId) const;
    bool TryAdmit(int32_t clientId);
    void Leave(Connection& sender);
    void ReportFinish(Connection& sender);
    bool TryTakeFinish(int32_t clientId);
    void SettleClaims();
    void Forget(NetworkedPimlet&, int clientId);
    void Enter(EState state, float duration = 0);
    void Tick();
    void ClosePreparation();
    bool IsRaceOver() const;

    Synced<EState> m_state{this, 0, EState::IDLE};
    SyncedList<int32_t> m_participantsIds{this, 1};
    SyncedList<int32_t> m_finishedIds{this, 2};
    SyncedTimer m_timer{this, 3};
    RefusalLog m_strangeFinishes{LogLevel::Error};
    RefusalLog m_earlyFinishes{LogLevel::Warning};
    RefusalLog m_farFinishes{LogLevel::Warning};
    AwaitedClaims m_awaitedJoins, m_awaitedFinishes;

    int m_maxPlayerCount = 20;
    int m_minPlayerCount = 2;
    float m_preparationDuration = 60;
    float m_startingDuration = 5;
    float m_maxGameDuration = 60; // from the start, and again from the first finish
    float m_maxWaitDuration = 90; // from the first finish
    float m_minFinishTime = 5;
    float m_endedDuration = 30;
    std::vector<Ref<MovingObstacle>> m_movingObstacles;

    float m_timeElapsed = 0;
    double m_startedTime = 0;
    LocalRacer m_racer{*this};
};

} // namespace pimlet
