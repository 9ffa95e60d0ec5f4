/*
 * Runs concerts of several songs, moving between NONE, PLAYING_MUSIC and PAUSE. The server draws a
 * date and a playlist together, and its timer moves on when the date passes or a song's sound
 * ends; clients follow the steps and stops it sends. Both play through PlayMusic and StopMusic,
 * and on a host they share one object and so one state. The dressing and the light show may each
 * be absent.
 */
#include "events/concert/stage_manager_v2.h"

#include "chat/admin/admin_hooks.h"
#include "engine/base/text.h"
#include "engine/content/fields.h"
#include "engine/net/network_manager.h"
#include "events/concert/show/concert_light_show.h"
#include "events/concert/stage/stage_dressing.h"

namespace pimlet {
namespace {

bool Matches(const ConcertMusic& music, std::string_view filter) {
    return ContainsIgnoreCase(music.Title(), filter) || ContainsIgnoreCase(music.Name, filter);
}

} // namespace

void StageManagerV2::Describe(Fields& fields) {
    fields("concertMusics", m_concertMusics)("musicCountPerConcert", m_musicCountPerConcert);
    fields("bonusMusic", m_bonusMusic)("bonusMusicProbability", m_bonusMusicProbability);
    fields("pauseDelay", m_pauseDelay).Required("musicSource", m_musicSource);
}

void StageManagerV2::OnCreate() {
    m_dressing = Object().GetInChildren<StageDressing>(Inactive::Include);
    m_lightShow = Object().GetInChildren<ConcertLightShow>(Inactive::Include);
    // The analysis is loaded only where there is a dressing or a light show.
    if (!m_dressing && !m_lightShow) return;
    for (ConcertMusic& music : m_concertMusics) music.LoadAnalysis();
    if (m_bonusMusic) m_bonusMusic->LoadAnalysis();
}

void StageManagerV2::OnUpdate() {
    // On a host both lines run, so the state tested by the second may just have been changed by
    // the first.
    if (IsServer() && m_checkTimer.IsDue(Network().Time())) CheckConcert_Server();
    if (IsClient() && m_state == State::PLAYING_MUSIC) FollowSong_Client();
}

const ConcertMusic* StageManagerV2::FindMusic(int index) const {
    // The bonus song lives outside the list under an index of its own. An index that fits neither
    // gives null, which callers use to check what they were sent.
    if (index == BONUS_MUSIC_INDEX) return m_bonusMusic ? &*m_bonusMusic : nullptr;
    return index >= 0 && index < std::ssize(m_concertMusics) ? &m_concertMusics[index] : nullptr;
}

int StageManagerV2::FindMusicIndex(std::string_view filter) const {
    // The bonus song is tried first, so the word \"bonus\" picks it even if a listed title
    // contains that word. After it, the first match in list order wins.
    if (m_bonusMusic && (EqualsIgnoreCase(filter, "bonus") || Matches(*m_bonusMusic, filter))) return BONUS_MUSIC_INDEX;
    for (int index = 0; index < std::ssize(m_concertMusics); ++index) {
        if (Matches(m_concertMusics[index], filter)) return index;
    }
    return INVALID_MUSIC_INDEX;
}

// The index must already have passed FindMusic, as CurrentMusic is dereferenced unchecked.
void StageManagerV2::PlayMusic(int musicIndex, int timelinePosition) {
    // Comes first because it resets the state and the index that the next lines set.
    StopMusic();
    m_state = State::PLAYING_MUSIC;
    m_musicIndex = musicIndex;
    const ConcertMusic& music = *CurrentMusic();

    m_musicInstance = SoundInstance(music.MusicEventRef);
    m_musicInstance.SetPosition(m_musicSource->Position());
    m_musicInstance.Start();
    // Zero means a fresh start and is left alone. Any other position gains half the round trip:
    // 30000 with 80 becomes 30040.
    if (timelinePosition != 0)
        m_musicInstance.SetTimelinePosition(timelinePosition + Network().Time().RoundTripTime() / 2);

    if (m_dressing) m_dressing->SetDanceActive(music.EnableExtraDancers, timelinePosition);
    if (m_lightShow) m_lightShow->OnSongStarted(music, musicIndex == BONUS_MUSIC_INDEX, timelinePosition);
}

void StageManagerV2::StopMusic() {
    m_state = State::NONE;
    m_musicIndex = INVALID_MUSIC_INDEX;
    m_musicInstance.Stop(SoundInstance::StopMode::Immediate);
    m_musicInstance.Release();
}

// The server

void StageManagerV2::OnStartServer() {
    if (!IsEnabled()) return;
    // The hook holds a Ref and tests it at each call, so it answers false once this component is
    // gone.
    AdminHooks::Get().restartConcert = [self = Ref(this)](const std::string& song) {
        return self && self->DebugRestartConcert(song);
    };
    // The first playlist is played at once; the date drawn with it is replaced when that concert
    // stops.
    SetupNextConcert();
    PlayNextSong();
}

void StageManagerV2::OnStopServer() {
    AdminHooks::Get().restartConcert = nullptr;
    // A pause left running would start another song after the server has stopped.
    m_pause.Stop();
    StopMusic();
}

void StageManagerV2::CheckConcert_Server() {
    if (m_state == State::NONE && Clock::UtcNow() > m_nextConcertDate) return PlayNextSong();
    // A pause returns here too, so no second pause begins while one is waiting.
    if (m_state != State::PLAYING_MUSIC || m_musicInstance.IsPlaying()) return;
    // The last song leads straight to the stop, with no pause after it.
    if (m_nextMusicsIndexToPlay.empty()) return StopConcert_Server();
    m_pause = StartRoutine(PauseBetweenSongs());
}

void StageManagerV2::SetupNextConcert() {
    m_nextConcertDate = NextConcertAfter(Clock::UtcNow());
    m_nextMusicsIndexToPlay = DrawPlaylist(static_cast<int>(m_concertMusics.size()), m_musicCountPerConcert,
                                           m_bonusMusic ? m_bonusMusicProbability : 0, Random::Shared());
}

void StageManagerV2::PlayNextSong() {
    // An empty playlist ends the concert, which draws the next one but does not start it, so the
    // two methods cannot call each other endlessly.
    if (m_nextMusicsIndexToPlay.empty()) return StopConcert_Server();
    const int musicIndex = m_nextMusicsIndexToPlay.front();
    m_nextMusicsIndexToPlay.pop_front();
    StartSong(musicIndex);
}

void StageManagerV2::StartSong(int musicIndex, int timelinePosition) {
    if (!RequireServer() || !FindMusic(musicIndex)) return;
    // Ends a pause still waiting, which would otherwise cut this song off with the next.
    m_pause.Stop();
    // The server plays the song itself, because the end of its own instance is what
    // CheckConcert_Server watches for.
    PlayMusic(musicIndex, timelinePosition);
    RpcClient_NextStepConcert(musicIndex, timelinePosition);
}

Routine StageManagerV2::PauseBetweenSongs() {
    m_state = State::PAUSE;
    // A host's client shares this state, and may not have had its frame since the song ended.
    if (IsClient()) FollowSong_Client();
    co_await Seconds(m_pauseDelay);
    PlayNextSong();
}

void StageManagerV2::StopConcert_Server() {
    StopMusic();
    // Must come before the call below, which sends the new date.
    SetupNextConcert();
    RpcClient_StopConcert(ToTicks(m_nextConcertDate));
}

// One who joins in a pause gets the next song with everybody else.
void StageManagerV2::OnAskSync(Connection& joiner) {
    if (m_state == State::NONE) RpcClient_StopConcertFor(joiner, ToTicks(m_nextConcertDate));
    // The position is taken as the answer is sent; PlayMusic makes up for the journey.
    if (m_state == State::PLAYING_MUSIC) RpcClient_NextStepConcertFor(joiner, m_musicIndex, TimelinePosition());
}

// Works only between concerts. True means that the request was accepted: the concert itself starts
// at a later check, once the clock has passed the new date. An unknown song returns false before
// anything has changed.
bool StageManagerV2::DebugRestartConcert(const std::string& songFilter) {
    if (!RequireServer() || m_state != State::NONE) return false;
    if (!IsBlank(songFilter)) {
        const int musicIndex = FindMusicIndex(Trim(songFilter));
        if (musicIndex == INVALID_MUSIC_INDEX) return false;
        // Moves the song to the front without playing it twice: from 2, 0, 4, asking for 4 gives
        // 4, 2, 0. A song that was not drawn makes the playlist one longer.
        std::erase(m_nextMusicsIndexToPlay, musicIndex);
        m_nextMusicsIndexToPlay.push_front(musicIndex);
    }
    m_nextConcertDate = Clock::UtcNow();
    return true;
}

// The client

void StageManagerV2::OnStartClient() {
    if (IsEnabled()) m_joining = StartRoutine(AskSyncWhenReady());
}

void StageManagerV2::OnStopClient() {
    m_joining.Stop();
    if (IsActiveAndEnabled()) StopConcert_Client(Clock::UtcNow(), false);
}

Routine StageManagerV2::AskSyncWhenReady() {
    // The answer may start a song at once, so the audio has to be ready before asking.
    co_await WaitForAudio();
    RpcAskSync();
}

void StageManagerV2::OnNextStep(int32_t musicIndex, int32_t timelinePosition) {
    const ConcertMusic* music = FindMusic(musicIndex);
    // An unknown song leaves the state and the stage as they were.
    if (!music) return Log::Warning("[Concert] The server plays song {}, which this game does not have.", musicIndex);
    if (m_dressing) m_dressing->OnSongStarted(*music);
    PlayMusic(musicIndex, timelinePosition);
}

void StageManagerV2::FollowSong_Client() {
    if (m_musicInstance.IsPlaying()) {
        if (m_dressing) m_dressing->OnTimeline(TimelinePosition());
        if (m_lightShow) m_lightShow->OnTimeline(TimelinePosition());
        return;
    }
    // A client alone marks the end itself, so the calls below come once. On a host the state is
    // left for the server's check, which needs PLAYING_MUSIC to notice the end, so they can come
    // more than once there.
    if (!IsServer()) m_state = State::PAUSE;
    if (m_dressing) m_dressing->OnSongFinished();
    if (m_lightShow) m_lightShow->OnSongFinished();
}

void StageManagerV2::StopConcert_Client(DateTime nextConcert, bool allowFinale) {
    // Also sets the state to NONE, so OnUpdate no longer follows a song.
    StopMusic();
    if (m_dressing) m_dressing->OnConcertStopped(Clock::ToLocal(nextConcert));
    if (m_lightShow) m_lightShow->OnConcertStopped(Clock::ToLocal(nextConcert), allowFinale);
}

} // namespace pimlet
