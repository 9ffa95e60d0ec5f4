// A plainer stage than the town's: one song, at fixed minutes of every hour, with no playlist and no light show.
#pragma once

#include "engine/net/net_component.h"
#include "events/concert/concert_schedule.h"

namespace pimlet {

class AchievementTrigger;
class Animator;
class Label;
class SoundEmitter;

class StageManager : public NetComponent {
public:
    void Describe(Fields& fields) override;

    // The minute of the hour at which the next one starts.
    int GetMinutesForNextConcert() const { return m_minutesWhereConcertStarts[NextSlot()]; }

private:
    void OnUpdate() override;
    void OnStartServer() override;
    void OnStartClient() override;
    void OnStopNetwork() override;

    int NextSlot() const { return (m_lastIndexPlayed + 1) % static_cast<int>(m_minutesWhereConcertStarts.size()); }
    void StartConcert_Server();
    void StopConcert_Server();
    Routine StartDancers();
    void SetDancing(bool dancing);
    void OnAskSync(Connection& joiner);

    Routine AskSyncWhenReady();
    void OnStartConcert(int32_t timelinePosition);
    void OnStopConcert(int32_t nextMinute);

    ObserversCall<int32_t> RpcClient_StartConcert{this, 0, To::Everyone, &StageManager::OnStartConcert};
    TargetCall<int32_t> RpcClient_StartConcertFor{this, 1, &StageManager::OnStartConcert};
    ObserversCall<int32_t> RpcClient_StopConcert{this, 2, To::Everyone, &StageManager::OnStopConcert};
    TargetCall<int32_t> RpcClient_StopConcertFor{this, 3, &StageManager::OnStopConcert};
    ServerCall<> RpcAskSync{this, 4, From::AnyClient, &StageManager::OnAskSync};

    std::vector<int32_t> m_minutesWhereConcertStarts{0, 15, 30, 45}; // of UTC, ascending
    Ref<SoundEmitter> m_audioEmitter;
    Ref<Label> m_nextEventText;
    Ref<AchievementTrigger> m_achievementTrigger;
    float m_animDelay = 0.1f;
    Ref<Animator> m_speakerAnim;
    std::vector<Ref<Animator>> m_dancersAnims;

    int m_lastIndexPlayed = -1;
    bool m_isConcertPlaying = false;
    StageCheckTimer m_checkTimer;
};

} // namespace pimlet
