/*
 * Keeps the concert's state and, on each update, hands the elapsed time to the branch for that
 * state. Song calls set PLAYING and INTERLUDE, while UpdateIdle switches between OFF and PRESHOW
 * by the time left to the next concert. A song's start puts in a fresh track, clock and cue
 * reader, which stay in place through the interlude. Emotes feed the crowd and, in a bonus song,
 * can summon a sword and pull the focus for a few beats.
 */
#include "events/concert/show/concert_light_show.h"

#include "avatar/networked_pimlet.h"
#include "chat/chat_manager.h"
#include "core/game_manager.h"
#include "core/presence/rich_presence_manager.h"
#include "engine/animation/animator.h"
#include "engine/content/fields.h"
#include "engine/render/camera.h"
#include "events/concert/stage/concert_pyro.h"
#include "events/concert/swords/concert_quell_set.h"
#include "ui/settings/comfort_settings.h"

namespace pimlet {
namespace {

constexpr float FINALE_INTERVAL = 0.45f;
constexpr int FOCUS_BEATS = 4;

} // namespace

bool ConcertLightShow::ReduceFlashing() {
    return ComfortSettings::ReduceFlashing();
}

void ConcertLightShow::Describe(Fields& fields) {
    fields("stageRoot", m_stage.root)("stageFloorHeight", m_stage.floorHeight)("focusPoint", m_stage.focusPoint);
    fields("stageZoneCenter", m_stage.stageZoneCenter)("stageZoneSize", m_stage.stageZoneSize);
    fields("crowdZoneCenter", m_stage.crowdZoneCenter)("crowdZoneSize", m_stage.crowdZoneSize);
    fields("fixtures", m_fixtures)("screen", m_screen)("pyro", m_pyro)("quell", m_quell)("speakerAnim", m_speakerAnim);
    fields("idleColor", m_rig.idleColor)("hitColor", m_rig.hitColor)("followColor", m_rig.followColor);
    fields("washBrightness", m_rig.washBrightness)("audioLatency", m_audioLatency);
    fields("preshowDuration", m_preshowDuration)("finaleFireworks", m_finaleFireworks);
    fields("swordEmoteIds", m_swordEmoteIds)("midDistance", m_midDistance)("farDistance", m_farDistance);
}

void ConcertLightShow::Init() {
    // OnCreate, OnSongStarted and OnConcertStopped all call this, and the flag lets only the first
    // do the work. A second LightRig::Init would add each fixture to its group again.
    if (std::exchange(m_initialized, true)) return;
    // With no root given, the parent serves, or this object if it has none. The fixture search and
    // FramesPerUpdate rely on a root being set.
    if (!m_stage.root) m_stage.root = Object().Parent() ? Object().Parent() : &Object();
    if (m_fixtures.empty()) {
        for (ConcertFixture* fixture : m_stage.root->GetAllInChildren<ConcertFixture>(Inactive::Include))
            m_fixtures.push_back(fixture);
    }
    m_rig.Init(m_fixtures, m_stage);
    if (m_screen) m_screen->Init();
    if (m_quell) m_quell->Init();
}

void ConcertLightShow::OnEnable() {
    ChatManager::OnEmoteLine().Connect(this, &ConcertLightShow::OnEmoteLine);
    RichPresenceManager::Register(this);
}

void ConcertLightShow::OnDisable() {
    ChatManager::OnEmoteLine().Disconnect(this);
    RichPresenceManager::Unregister(this);
}

void ConcertLightShow::OnSongStarted(const ConcertMusic& music, bool isBonus, int timelinePositionMs) {
    Init();
    const float time = timelinePositionMs / 1000.0f;
    // A host hears of each song twice, and a joiner's answer may cross the song's own start.
    const bool isSameSong = m_state == State::PLAYING && m_track->Music.Name == music.Name;
    // A repeat less than a second off the clock only gives it a new reading: at 30.2 s, a call for
    // 30500 ms of the same song leaves track, cues and lights as they are. A larger gap starts
    // them all afresh.
    if (isSameSong && std::abs(time - m_clock.Time()) < 1) return OnTimeline(timelinePositionMs);

    m_state = State::PLAYING;
    m_track.emplace(music);
    m_isBonus = isBonus;
    m_clock.Start(time, Clock::RealTime());
    // An empty reader takes its first frame as a new bar, so a client that joins mid-bar gets a
    // look at once.
    m_cues = {};
    m_bands = {};
    // The limit is in the old song's time; one left at 180 would still hold when the next song
    // starts near zero.
    m_focusOverrideUntil = -1;

    m_rig.SetAllOn(true);
    if (m_pyro) m_pyro->StopAll();
    if (m_screen) m_screen->SetColors(music.PaletteColor(0), music.PaletteColor(1), music.PaletteColor(2));
    if (m_quell) isBonus ? m_quell->Show(m_track->FindFirstDropTime()) : m_quell->Hide();
}

void ConcertLightShow::OnTimeline(int timelinePositionMs) {
    m_clock.Read(timelinePositionMs / 1000.0f, Clock::RealTime());
}

void ConcertLightShow::OnSongFinished() {
    // Lets OnConcertStopped call this in any state.
    if (m_state != State::PLAYING) return;
    m_state = State::INTERLUDE;
    if (m_pyro) m_pyro->SetSparks(false);
    if (m_quell) m_quell->Hide();
}

void ConcertLightShow::OnConcertStopped(DateTime nextConcertLocalTime, bool allowFinale) {
    Init();
    // This must come before the state changes below, as IsConcertOn reads the state. A stop in OFF
    // or PRESHOW fires nothing.
    if (allowFinale && IsConcertOn() && !ReduceFlashing() && m_pyro)
        m_pyro->Fireworks(m_finaleFireworks, FINALE_INTERVAL);
    OnSongFinished();
    m_state = State::OFF;
    m_track.reset();
    m_nextConcert = nextConcertLocalTime;
    m_crowd.Clear();
    m_rig.SetAllOn(false);
}

std::optional<RichPresence> ConcertLightShow::TryGetPresence(const NetworkedPimlet& avatar) const {
    if (!IsConcertOn() || !ConcertCrowd::IsAtConcert(m_stage, avatar.Object().Position())) return std::nullopt;
    return RichPresence{m_isBonus ? RichPresenceSituation::ConcertQuell : RichPresenceSituation::Concert};
}

void ConcertLightShow::OnEmoteLine(const EmoteData& emote, NetworkedPimlet& avatar) {
    if (m_state != State::PLAYING) return;
    m_crowd.OnEmoteLine(m_stage, avatar);

    const Vec3 position = avatar.Object().Position();
    const bool raisesSword = std::ranges::count(m_swordEmoteIds, emote.Index) > 0;
    if (!m_isBonus || !m_quell || !raisesSword || !ConcertCrowd::IsAtConcert(m_stage, position)) return;
    m_quell->Summon(position);
    if (&avatar == GameManager::LocalPimlet()) avatar.UnlockAchievement(AchievementId::TRACE_ON);
    m_focusOverride = &avatar.Object();
    // With a BeatDuration of 0.5 and the clock at 60, the focus stays on this avatar until 62.
    m_focusOverrideUntil = m_clock.Time() + FOCUS_BEATS * m_track->BeatDuration;
}

int ConcertLightShow::FramesPerUpdate() const {
    const Camera* camera = Camera::Main();
    const float distance = camera ? glm::distance(camera->Object().Position(), m_stage.root->Position()) : 0;
    return distance > m_farDistance ? 4 : distance > m_midDistance ? 2 : 1;
}

void ConcertLightShow::OnUpdate() {
    // Skipped frames still add their time. At 150 from the stage, with the default distances,
    // every second frame runs and gets the time of both, so movement keeps its speed.
    m_accumulatedDelta += Clock::DeltaTime();
    if (Clock::FrameCount() % FramesPerUpdate() != 0) return;
    const float deltaTime = std::exchange(m_accumulatedDelta, 0);

    if (!IsConcertOn()) return UpdateIdle(deltaTime);
    m_crowd.Update(m_stage, deltaTime);
    m_state == State::PLAYING ? UpdatePlaying(deltaTime) : UpdateInterlude(deltaTime);
}

void ConcertLightShow::UpdateIdle(float deltaTime) {
    // The share of m_preshowDuration still to go: with 60 set and 30 left it is 0.5, and so is the
    // progress given to the rig. Without a next concert, or with one already due, there is no
    // preshow.
    const auto toGo = static_cast<float>(m_nextConcert ? (*m_nextConcert - Clock::LocalNow()) / m_preshowDuration : 0);
    const bool isPreshow = toGo > 0 && toGo <= 1;
    // The sky lights are switched only when the preshow begins or ends, not on each update.
    if (isPreshow != (m_state == State::PRESHOW)) {
        m_state = isPreshow ? State::PRESHOW : State::OFF;
        m_rig.SetGroupOn(ConcertFixtureGroup::SKY, isPreshow);
    }
    if (isPreshow) m_rig.ShowPreshow(m_stage, 1 - toGo, ReduceFlashing(), deltaTime);

    if (!m_screen) return;
    m_screen->SetColors(m_rig.idleColor, m_rig.idleColor * 1.4f, m_rig.idleColor * 0.5f);
    m_screen->SetFrame({.time = static_cast<float>(Clock::Time()), .master = isPreshow ? 0.8f : 0.4f});
    m_screen->SetCountdown(isPreshow, isPreshow ? toGo : 0);
}

void ConcertLightShow::UpdateInterlude(float deltaTime) {
    m_rig.ShowInterlude(m_stage, deltaTime);
    if (m_screen) m_screen->SetFrame({.time = static_cast<float>(Clock::Time()), .hype = m_crowd.Hype, .master = 0.6f});
}

} // namespace pimlet
