// The director of the town's concerts. The server draws a playlist and runs each song's timeline, with or without a
// sound device; every client plays the same song from the same position and passes it on to its stage.
#pragma once

#include "engine/audio/sound_instance.h"
#include "engine/net/net_component.h"
#include "events/concert/concert_schedule.h"
#include "events/concert/song/concert_music.h"

namespace pimlet {

class ConcertLightShow;
class StageDressing;

class StageManagerV2 : public NetComponent {
public:
    enum class State : int32_t { NONE, PLAYING_MUSIC, PAUSE };

    void Describe(Fields& fields) override;

    State CurrentState() const { return m_state; }
    // Null between concerts.
    const ConcertMusic* CurrentMusic() const { return FindMusic(m_musicIndex); }
    int TimelinePosition() const { return m_musicInstance.TimelinePosition(); }

    // Null for an index that names no song.
    const ConcertMusic* FindMusic(int index) const;
    // By part of a title or a name, or "bonus".
    int FindMusicIndex(std::string_view filter) const;

    // On the server: starts a concert within a second, perhaps with a chosen song. False during one, or for no such
    // song.
    bool DebugRestartConcert(const std::string& songFilter);
    // On the server: everybody plays this song from there.
    void StartSong(int musicIndex, int timelinePosition = 0);

private:
    void OnCreate() override;
    void OnUpdate() override;
    void OnStartServer() override;
    void OnStopServer() override;
    void OnStartClient() override;
    void OnStopClient() override;

    void CheckConcert_Server();
    void SetupNextConcert();
    void PlayNextSong();
    Routine PauseBetweenSongs();
    void StopConcert_Server();
    void OnAskSync(Connection& joiner);

    void PlayMusic(int musicIndex, int timelinePosition);
    void StopMusic();

    Routine AskSyncWhenReady();
    void FollowSong_Client();
    void OnNextStep(int32_t musicIndex, int32_t timelinePosition);
    void OnStop(int64_t nextConcertTicks) { StopConcert_Client(FromTicks(nextConcertTicks), true); }
    void StopConcert_Client(DateTime nextConcert, bool allowFinale);

    // Each goes to a joiner alone, or to everybody.
    TargetCall<int32_t, int32_t> RpcClient_NextStepConcertFor{this, 0, &StageManagerV2::OnNextStep};
    ObserversCall<int32_t, int32_t> RpcClient_NextStepConcert{this, 1, To::Everyone, &StageManagerV2::OnNextStep};
    TargetCall<int64_t> RpcClient_StopConcertFor{this, 2, &StageManagerV2::OnStop};
    ObserversCall<int64_t> RpcClient_StopConcert{this, 3, To::Everyone, &StageManagerV2::OnStop};
    ServerCall<> RpcAskSync{this, 4, From::AnyClient, &StageManagerV2::OnAskSync};

    std::vector<ConcertMusic> m_concertMusics;
    std::optional<ConcertMusic> m_bonusMusic;
    int m_musicCountPerConcert = 3;
    float m_bonusMusicProbability = 0.35f;
    float m_pauseDelay = 3;
    Ref<SceneObject> m_musicSource;
    // Found below this object, since a dedicated server has neither.
    Ref<StageDressing> m_dressing;
    Ref<ConcertLightShow> m_lightShow;

    State m_state = State::NONE;
    int m_musicIndex = INVALID_MUSIC_INDEX;
    SoundInstance m_musicInstance;
    RoutineHandle m_joining;

    DateTime m_nextConcertDate;
    std::deque<int> m_nextMusicsIndexToPlay;
    StageCheckTimer m_checkTimer;
    RoutineHandle m_pause;
};

} // namespace pimlet
