/*
 * Turns the events of a concert into movement and text on the stage. A song's start hides its
 * title, the timeline reveals it once, and the concert's end rests the dancers and announces the
 * next date. The sign is always rebuilt from m_nextConcert, m_currentTitle and m_titleRevealed, so
 * code that changes them must call WriteSign afterwards.
 */
#include "events/concert/stage/stage_dressing.h"

#include "avatar/achievements/achievement_trigger.h"
#include "core/localization/l10n.h"
#include "engine/animation/animator.h"
#include "engine/canvas/label.h"
#include "engine/content/fields.h"
#include "engine/render/particle_emitter.h"
#include "events/concert/song/concert_track.h"

namespace pimlet {
namespace {

constexpr AnimatorParameterId DANCE_ANIM_PARAM = "Dance", ACTIVE_ANIM_PARAM = "Active";

} // namespace

void StageDressing::Describe(Fields& fields) {
    fields.Required("signs", m_signs).Required("speakerAnim", m_speakerAnim)("speakerParticles", m_ps);
    fields.Required("achievementTrigger", m_achievementTrigger);
    fields.Required("extraDancersParent", m_extraDancersParent)("dancersAnims", m_dancersAnims);
    fields("idleAnimStateName", m_idleAnimStateName)("danceAnimStateName", m_danceAnimStateName);
    fields("danceAnimClipLength", m_danceAnimClipLength).Required("deadDancerAnim", m_deadDancerAnim);
    fields("deadDancerAchievementTrigger", m_deadDancerAchievementTrigger);
}

void StageDressing::OnCreate() {
    // The sign's state is kept, so a change of language can rewrite it at any moment.
    L10n::LocaleChanged().Connect(this, &StageDressing::WriteSign);
}

void StageDressing::OnSongStarted(const ConcertMusic& music) {
    const float speed = ConcertTrack::GetSpeakerSpeed(music);
    m_speakerAnim->SetSpeed(speed);
    m_speakerAnim->SetBool(ACTIVE_ANIM_PARAM, true);
    for (const Ref<ParticleEmitter>& particles : m_ps) {
        particles->simulationSpeed = speed;
        particles->Play();
    }

    m_currentTitle = music.Title();
    m_titleRevealed = false;
    // Cleared before WriteSign, because SignText prefers a next date to the title.
    m_nextConcert.reset();
    WriteSign();
    m_achievementTrigger->Object().SetActive(true);
}

void StageDressing::OnTimeline(int timelinePosition) {
    // Reveals once per song: 9999 still hides the title, 10000 shows it. One who joins later than
    // that sees it at the first call.
    if (m_titleRevealed || timelinePosition < TITLE_REVEAL_DELAY_MS) return;
    m_titleRevealed = true;
    WriteSign();
}

void StageDressing::OnSongFinished() {
    m_speakerAnim->SetBool(ACTIVE_ANIM_PARAM, false);
    for (const Ref<ParticleEmitter>& particles : m_ps) particles->Stop();
}

void StageDressing::OnConcertStopped(DateTime nextConcertLocalTime) {
    OnSongFinished();
    SetDanceActive(false, 0);
    // The achievement zone stays open between songs and closes only here.
    m_achievementTrigger->Object().SetActive(false);
    m_titleRevealed = true;
    m_nextConcert = nextConcertLocalTime;
    WriteSign();
}

void StageDressing::SetDanceActive(bool active, int timelinePosition) {
    // The parent wakes before the loop and sleeps after it, so that a dancer under it is not
    // asleep when told to play.
    if (active) m_extraDancersParent->SetActive(true);
    for (const Ref<Animator>& dancer : m_dancersAnims) {
        if (active) {
            // The start is given in clip lengths, to match the song: 10000 ms with a clip of 4
            // seconds gives 2.5.
            dancer->Play(m_danceAnimStateName, timelinePosition / 1000.0 / m_danceAnimClipLength);
        } else if (dancer->Object().IsActive()) {
            dancer->Play(m_idleAnimStateName);
        }
    }
    m_extraDancersParent->SetActive(active);

    m_deadDancerAnim->SetBool(DANCE_ANIM_PARAM, active);
    if (m_deadDancerAchievementTrigger) m_deadDancerAchievementTrigger->Object().SetActive(active);
}

void StageDressing::WriteSign() {
    const std::string text = SignText();
    for (const Ref<Label>& sign : m_signs) sign->SetText(text);
}

std::string StageDressing::SignText() const {
    if (m_nextConcert) {
        const DateTime::Calendar next = m_nextConcert->ToCalendar();
        return L10n::Format(L10n::UI, "concert.next", next.hour, fmt::format("{:02}", next.minute));
    }
    // Before the first song there is neither a date nor a title, and the sign stays blank.
    if (m_currentTitle.empty()) return {};
    return L10n::Format(L10n::UI, "concert.now_playing", m_titleRevealed ? m_currentTitle : HIDDEN_TITLE);
}

} // namespace pimlet
