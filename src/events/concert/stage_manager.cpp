/*
 * Runs a concert of one song on the server and mirrors it on the clients. The server polls on a
 * timer: a playing concert stops when its audio ends, and an idle one starts when the UTC minute
 * equals that of the next slot. m_lastIndexPlayed holds the place in the list of slots, from which
 * NextSlot wraps round to the first. Clients are told of starts and stops, and ask for the present
 * state once their audio is ready.
 */
#include "events/concert/stage_manager.h"

#include "avatar/achievements/achievement_trigger.h"
#include "core/localization/l10n.h"
#include "engine/animation/animator.h"
#include "engine/audio/sound_emitter.h"
#include "engine/canvas/label.h"
#include "engine/content/fields.h"
#include "engine/net/network_manager.h"
#include "events/concert/song/floor_division.h"

namespace pimlet {

void StageManager::Describe(Fields& fields) {
    fields("minutesWhereConcertStarts", m_minutesWhereConcertStarts).Required("audioEmitter", m_audioEmitter);
    fields.Required("nextEventText", m_nextEventText).Required("achievementTrigger", m_achievementTrigger);
    fields.Required("speakerAnim", m_speakerAnim)("dancersAnims", m_dancersAnims)("animDelay", m_animDelay);
}

void StageManager::OnStartServer() {
    // NextSlot takes a remainder by the size of the list, so an empty one must never get as far as
    // the polling.
    if (m_minutesWhereConcertStarts.empty()) {
        Log::Error("[Concert] {} has no minutes at which to start.", Object().Path());
        SetEnabled(false);
    }
    if (!IsEnabled()) return;
    const int minute = Clock::UtcNow().ToCalendar().minute;
    const auto upcoming = std::ranges::upper_bound(m_minutesWhereConcertStarts, minute);
    // Finds the slot last begun. With 0, 15, 30, 45 at minute 20, the first later slot is index 2,
    // so this is 1 and the next is 30. Before the first slot it is -1, which makes index 0 the
    // next.
    m_lastIndexPlayed = static_cast<int>(upcoming - m_minutesWhereConcertStarts.begin()) - 1;
    StartConcert_Server();
}

void StageManager::OnUpdate() {
    if (!IsServer() || !m_checkTimer.IsDue(Network().Time())) return;
    if (m_isConcertPlaying) {
        if (!m_audioEmitter->IsPlaying()) StopConcert_Server();
    } else if (Clock::UtcNow().ToCalendar().minute == GetMinutesForNextConcert()) {
        // Moved on before the start, so that with several distinct slots a song that ends within
        // its first minute does not start again.
        m_lastIndexPlayed = NextSlot();
        StartConcert_Server();
    }
}

void StageManager::StartConcert_Server() {
    m_isConcertPlaying = true;
    m_audioEmitter->Play();
    RpcClient_StartConcert(0);
    m_achievementTrigger->Object().SetActive(true);
    StartRoutine(StartDancers());
}

void StageManager::StopConcert_Server() {
    m_isConcertPlaying = false;
    m_audioEmitter->Stop();
    RpcClient_StopConcert(GetMinutesForNextConcert());
    m_achievementTrigger->Object().SetActive(false);
    SetDancing(false);
}

Routine StageManager::StartDancers() {
    co_await Seconds(m_animDelay);
    SetDancing(true);
}

void StageManager::SetDancing(bool dancing) {
    for (const Ref<Animator>& dancer : m_dancersAnims) dancer->SetBool("Dance", dancing);
}

void StageManager::OnAskSync(Connection& joiner) {
    if (!IsEnabled()) return;
    if (m_isConcertPlaying) {
        RpcClient_StartConcertFor(joiner, m_audioEmitter->Instance().TimelinePosition());
    } else {
        RpcClient_StopConcertFor(joiner, GetMinutesForNextConcert());
    }
}

void StageManager::OnStartClient() {
    // A host asks too: its server starts the first concert before its client is there to hear of it.
    if (IsEnabled()) StartRoutine(AskSyncWhenReady());
}

void StageManager::OnStopNetwork() {
    // Ends a wait for audio or for the dancers that would otherwise finish after the network has
    // gone.
    StopAllRoutines();
}

Routine StageManager::AskSyncWhenReady() {
    co_await WaitForAudio();
    RpcAskSync();
}

void StageManager::OnStartConcert(int32_t timelinePosition) {
    const int roundTrip = Network().Time().RoundTripTime();
    m_audioEmitter->Play();
    Log::Info("Start concert : {} and RTT: {}", timelinePosition, roundTrip);
    // Adds the time the message took, as half the round trip: 30000 with 80 becomes 30040.
    m_audioEmitter->Instance().SetTimelinePosition(timelinePosition + roundTrip / 2);
    m_speakerAnim->SetBool("Active", true);
    m_nextEventText->SetText(L10n::Get(L10n::UI, "concert.event_in_progress"));
    m_achievementTrigger->Object().SetActive(true);
}

void StageManager::OnStopConcert(int32_t nextMinute) {
    m_speakerAnim->SetBool("Active", false);
    // The slots are minutes of UTC, which some zones do not share.
    const DateTime::Calendar now = Clock::LocalNow().ToCalendar();
    // The difference between local and UTC minutes is the zone's offset. At 10:50 UTC and 16:20
    // local, slot 0 gives 0 + 20 - 50 = -30, which FloorMod turns into 30.
    const int minute = FloorMod(nextMinute % 60 + now.minute - Clock::UtcNow().ToCalendar().minute, 60);
    const int hour = now.minute < minute ? now.hour : now.hour + 1;
    m_nextEventText->SetText(L10n::Format(L10n::UI, "concert.next_event", hour, fmt::format("{:02}", minute)));
}

} // namespace pimlet
