// Runs the stage round the music, on a client. The director says which song plays and where it stands; everything
// else follows from the song's analysis and the crowd.
#pragma once

#include "core/presence/rich_presence_situation.h"
#include "events/concert/show/concert_crowd.h"
#include "events/concert/show/light_rig.h"
#include "events/concert/show/song_clock.h"
#include "events/concert/stage/concert_screen.h"

namespace pimlet {

class Animator;
class ConcertPyro;
class ConcertQuellSet;
struct EmoteData;

// The track holds a value throughout PLAYING, and UpdatePlaying and its helpers dereference it
// unchecked. It stays through INTERLUDE and is emptied by OnConcertStopped.
class ConcertLightShow : public Component, public IRichPresenceSource {
public:
    enum class State { OFF, PRESHOW, PLAYING, INTERLUDE };

    // The player's setting: no strobes, flashes or pyrotechnics, and slow, dim lights.
    static bool ReduceFlashing();

    void Describe(Fields& fields) override;

    void OnSongStarted(const ConcertMusic& music, bool isBonus, int timelinePositionMs);
    void OnTimeline(int timelinePositionMs);
    void OnSongFinished();
    void OnConcertStopped(DateTime nextConcertLocalTime, bool allowFinale);

    // Empty unless a concert is on, songs or interlude, and the avatar stands where IsAtConcert
    // accepts it.
    std::optional<RichPresence> TryGetPresence(const NetworkedPimlet& avatar) const override;

    State CurrentState() const { return m_state; }
    const std::optional<ConcertTrack>& Track() const { return m_track; }
    // The cue of the last song frame, or a default one between a song's start and its first
    // update.
    const ConcertCue& Cue() const { return m_cues.Last(); }
    const ConcertCrowd& Crowd() const { return m_crowd; }
    const LightRig& Rig() const { return m_rig; }

private:
    void OnCreate() override { Init(); }
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    void Init();
    bool IsConcertOn() const { return m_state == State::PLAYING || m_state == State::INTERLUDE; }
    int FramesPerUpdate() const;
    void OnEmoteLine(const EmoteData& emote, NetworkedPimlet& avatar);
    void UpdateIdle(float deltaTime);
    void UpdateInterlude(float deltaTime);

    // In concert_light_show_playing.cpp.
    void UpdatePlaying(float deltaTime);
    // The override comes first while it lasts, then the stage dancer nearest the middle, then the
    // stage's own focus point.
    Vec3 GetFocusPoint() const;
    void UpdateBands(float deltaTime);
    void UpdateScreen(const ConcertCue& cue);
    void SyncSpeakers();
    void UpdatePyro(const ConcertCue& cue);
    void OnDrop(float hype);
    void UpdateSwordSet(const ConcertCue& cue);

    StageLayout m_stage;
    LightRig::Group m_fixtures; // without a list, all those on the stage
    Ref<ConcertScreen> m_screen;
    Ref<ConcertPyro> m_pyro;
    Ref<ConcertQuellSet> m_quell;
    Ref<Animator> m_speakerAnim;
    float m_audioLatency = -0.04f;
    float m_preshowDuration = 60;
    int m_finaleFireworks = 7;
    std::vector<int32_t> m_swordEmoteIds{4, 7, 8, 9, 11};
    // Camera distance from the stage root beyond which the show updates every second frame; beyond
    // m_farDistance it is every fourth.
    float m_midDistance = 120;
    float m_farDistance = 300;

    bool m_initialized = false;
    State m_state = State::OFF;
    LightRig m_rig;
    ConcertCrowd m_crowd;
    std::optional<DateTime> m_nextConcert;
    // Time gathered since the last update that ran, emptied as it is handed on.
    float m_accumulatedDelta = 0;

    std::optional<ConcertTrack> m_track;
    bool m_isBonus = false;
    SongClock m_clock;
    CueReader m_cues;
    // Kept between frames because each band falls from its last level.
    ConcertScreen::Bands m_bands{};
    Ref<SceneObject> m_focusOverride;
    // In song time, to be compared with m_clock; -1 stands for no override.
    float m_focusOverrideUntil = -1;
};

} // namespace pimlet
