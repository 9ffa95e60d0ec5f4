/*
 * Plays a networked race for the local player. Follow takes the race's states in turn: starting
 * puts a participant on a start point and begins the countdown, started runs the clock, and ended
 * pays the winner and sends the racer back. TakeStartPoint decides whether the player takes part,
 * and most later steps depend on that until StopRacing ends it. Finishing stops the shown time but
 * not the participation, which lasts until the race ends or is abandoned.
 */
#include "minigames/race/local_racer.h"

#include "avatar/networked_pimlet.h"
#include "avatar/teleport/pimlet_utils.h"
#include "chat/ui_chat_log.h"
#include "core/game_manager.h"
#include "core/localization/l10n.h"
#include "engine/audio/audio.h"
#include "engine/base/random.h"
#include "engine/content/fields.h"
#include "minigames/race/displays/ui_race.h"
#include "minigames/race/displays/ui_race_countdown.h"
#include "minigames/race/race_mini_game_manager.h"
#include "ui/overlays/screen_fader.h"

namespace pimlet {

namespace {

// With the three counted seconds, the countdown runs out 4.9 seconds after the starting state.
constexpr float COUNTDOWN_DELAY = 1.9f;
constexpr float CLOCK_WARNING = 5;
constexpr float PODIUM_HOLD = 2;
constexpr float TRIP_HOME = 1; // longer than the fade that takes a racer off the course
constexpr int PODIUM_PLACES = 3;

SceneObject* RandomOf(const std::vector<Ref<SceneObject>>& poses) {
    return poses.empty() ? nullptr : Random::Shared().Pick(poses).Get();
}

// Gives null for an index outside the list, including the negative one for an id that was not
// found, so callers can pass a search result straight in.
SceneObject* EntryOf(const std::vector<Ref<SceneObject>>& poses, int index) {
    return index >= 0 && index < std::ssize(poses) ? poses[index].Get() : nullptr;
}

void Award(NetworkedPimlet& pimlet, int points, std::string_view key) {
    pimlet.AddMiniGamePoints(static_cast<int16_t>(points));
    UIChatLog::Post(L10n::Format(L10n::UI, key, points));
}

} // namespace

void LocalRacer::Describe(Fields& fields) {
    fields("startPoints", m_startPoints)("respawnCheckpoints", m_respawnCheckpoints);
    fields("top3EndPoints", m_top3EndPoints)("otherEndPoints", m_otherEndPoints);
    fields.Required("startingInvisibleWall", m_startingInvisibleWall);
    fields.Required("participateTrigger", m_participateTrigger).Required("finishLineTrigger", m_finishLineTrigger);
    fields.Required("countdownSoundLocation", m_countdownSoundLocation)("countdownReference", m_countdownReference);
    fields.Required("clockSoundLocation", m_clockSoundLocation)("clockEventReference", m_clockEventReference);
}

void LocalRacer::Follow(RaceState state) {
    switch (state) {
        case RaceState::IDLE:
            m_participateTrigger->SetActive(true);
            // The finish trigger switches itself off when a finish is accepted, so it needs
            // turning on for the next race.
            m_finishLineTrigger->SetActive(true);
            break;
        case RaceState::PREPARATION:
            // A player who arrives now, or rejoins, may never have seen the race idle.
            Follow(RaceState::IDLE);
            // Rearms the warning sound and forgets the last race's checkpoint.
            m_hasPlayedClockSound = m_enabledCheckpoint = false;
            break;
        case RaceState::STARTING:
            m_participateTrigger->SetActive(false);
            m_startingInvisibleWall->SetActive(true);
            // Comes before the countdown, which checks whether the player takes part before it
            // shows the numbers.
            TakeStartPoint();
            m_countdown = m_race.StartRoutine(CountDown());
            break;
        case RaceState::STARTED:
            if (IsParticipating()) Go();
            break;
        case RaceState::ENDED:
            if (IsParticipating()) End();
            break;
    }
}

void LocalRacer::Update() {
    if (IsParticipating() && m_raceStartTime_CLIENT) {
        const double running = Clock::Time() - *m_raceStartTime_CLIENT;
        // Once there is a finish time it replaces the running one, so the panel freezes at the
        // result.
        if (UIRace* panel = UIRace::Find()) panel->UpdateTimer(m_finishTime_CLIENT.value_or(running));
    }
    const bool isAboutToStart = m_race.State() == RaceState::PREPARATION && m_race.Timer().Remaining() < CLOCK_WARNING;
    // The exchange sets the flag and returns its old value, so the warning plays once. It stands
    // second so that the flag is not used up before the last 5 seconds.
    if (isAboutToStart && !std::exchange(m_hasPlayedClockSound, true)) {
        Audio::PlayOneShot(m_clockEventReference, m_clockSoundLocation->Position());
    }
}

void LocalRacer::Abandon() {
    // Stopped for onlookers too, since the countdown's sound plays for them as well.
    m_countdown.Stop();
    if (!IsParticipating()) return;
    if (auto* countdown = UIRaceCountdown::Instance()) countdown->Hide();
    StopRacing();
}

int LocalRacer::ParticipantIndex() const {
    return m_race.ParticipantsIds().IndexOf(m_race.LocalClientId());
}

void LocalRacer::TakeStartPoint() {
    const int index = ParticipantIndex();
    NetworkedPimlet* pimlet = GameManager::LocalPimlet();
    if (index < 0 || !pimlet) return;
    const SceneObject* start = EntryOf(m_startPoints, index);
    // Nothing has been changed yet, so a player without a start point simply stays out of the
    // race.
    if (!start) {
        return Log::Error("[Race] No start point for participant index {} ({} points), not taking part", index,
                          m_startPoints.size());
    }
    m_isParticipating_CLIENT = true;
    // Fixed at the start, so players who leave later do not turn this into a solo race with solo
    // points.
    m_isSolo_CLIENT = m_race.ParticipantsIds().Count() == 1;
    m_enabledCheckpoint = false;
    // Without a start time Update leaves the panel alone, so it stays at 0 until Go.
    m_raceStartTime_CLIENT = m_finishTime_CLIENT = std::nullopt;
    // Tied to this race; StopRacing lifts it with the same key.
    PimletUtils::SetOwnedDoubleJumpSuspended(m_race, true);
    PimletUtils::TeleportTo(*pimlet, start);
    if (UIRace* panel = UIRace::Find()) panel->Show(L10n::Get(L10n::UI, "race.objective"), 0);
}

Routine LocalRacer::CountDown() {
    co_await Seconds(COUNTDOWN_DELAY);
    Audio::PlayOneShot(m_countdownReference, m_countdownSoundLocation->Position());
    // Onlookers hear the sound but see no numbers.
    if (IsParticipating()) co_await UIRaceCountdown::CountFromThree();
}

void LocalRacer::Go() {
    m_startingInvisibleWall->SetActive(false);
    m_raceStartTime_CLIENT = Clock::Time();
    if (auto* countdown = UIRaceCountdown::Instance()) countdown->ShowGo();
}

void LocalRacer::Finish() {
    NetworkedPimlet* pimlet = GameManager::LocalPimlet();
    if (!pimlet) return;
    m_finishTime_CLIENT = static_cast<float>(Clock::Time() - m_raceStartTime_CLIENT.value_or(0));
    const bool isFast = *m_finishTime_CLIENT < FAST_TIME;
    if (isFast) pimlet->UnlockAchievement(AchievementId::MULTI_RACE);
    // A solo racer is paid at the line. In a shared race the reward waits for End, where the
    // places are read.
    if (m_isSolo_CLIENT) {
        Award(*pimlet, isFast ? SOLO_FAST_POINTS : SOLO_FINISHED_POINTS, "race.finished_points");
    } else {
        UIChatLog::Post(L10n::Get(L10n::UI, "race.complete"), /*tempOnly=*/true);
    }
}

void LocalRacer::End() {
    // Done before the early return, so the panel and the double jump are restored even when there
    // is no avatar.
    StopRacing();
    NetworkedPimlet* pimlet = GameManager::LocalPimlet();
    if (!pimlet) return;
    const int place = m_race.FinishedIds().IndexOf(m_race.LocalClientId());
    // Set before the teleport, so a fall during the trip is ignored by Respawn.
    m_homeByTime = Clock::Time() + TRIP_HOME;
    TeleportBack(*pimlet, place);
    // The winner earns a point per opponent still listed, up to the maximum: 4 participants give
    // 3. If the others have left this is 0, and nothing is awarded.
    const int points = std::min<int>(m_race.ParticipantsIds().Count() - 1, MULTI_MAX_POINTS);
    if (place == 0 && !m_isSolo_CLIENT && points >= 1) Award(*pimlet, points, "race.won_points");
}

void LocalRacer::TeleportBack(NetworkedPimlet& pimlet, int place) {
    // Places 0 to 2 go to the podium. A racer who did not finish has a negative place, which
    // passes this comparison but finds no entry.
    const SceneObject* podium = place < PODIUM_PLACES ? EntryOf(m_top3EndPoints, place) : nullptr;
    if (podium) return PimletUtils::TeleportWithFade(pimlet, podium, PODIUM_HOLD);
    const SceneObject* spot = EntryOf(m_otherEndPoints, ParticipantIndex());
    // Used when there are more racers than spots. If the list is empty, the racer stays put.
    if (!spot) spot = RandomOf(m_otherEndPoints);
    if (spot) PimletUtils::TeleportWithFade(pimlet, spot);
}

void LocalRacer::StopRacing() {
    m_isParticipating_CLIENT = false;
    PimletUtils::SetOwnedDoubleJumpSuspended(m_race, false);
    if (UIRace* panel = UIRace::Find()) panel->Hide();
}

void LocalRacer::Respawn() {
    // A fall just as the race ends would undo the trip home, and strand the player on the empty course.
    if (Clock::Time() < m_homeByTime) return;
    const Ref<SceneObject> target = RandomOf(m_enabledCheckpoint ? m_respawnCheckpoints : m_startPoints);
    const auto teleport = [target] {
        // Looked up when the teleport runs, as the avatar may be gone by the time the screen is
        // black.
        if (NetworkedPimlet* pimlet = GameManager::LocalPimlet()) PimletUtils::TeleportTo(*pimlet, target.Get());
    };
    ScreenFader* fader = ScreenFader::Instance();
    if (!fader) return teleport();
    fader->FadeTransition({.onBlack = teleport, .outDuration = 0.25f, .inDuration = 0.35f});
}

// Tells whether it moved the player. It declines outside the starting and started states, for
// onlookers and for those who have finished.
bool LocalRacer::TryUnstuck(NetworkedPimlet& pimlet) {
    const bool isOnCourse = m_race.State() == RaceState::STARTING || m_race.State() == RaceState::STARTED;
    if (!isOnCourse || !IsParticipating() || m_race.FinishedIds().Contains(m_race.LocalClientId())) return false;
    const SceneObject* target =
        m_enabledCheckpoint ? RandomOf(m_respawnCheckpoints) : EntryOf(m_startPoints, ParticipantIndex());
    if (target) PimletUtils::TeleportWithFade(pimlet, target);
    return target;
}

} // namespace pimlet
