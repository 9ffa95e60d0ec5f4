#include "minigames/quiz/show/quiz_cues.h"

#include "engine/audio/audio.h"
#include "engine/audio/sound_emitter.h"
#include "engine/render/particle_emitter.h"
#include "minigames/quiz/quiz_mini_game_manager.h"

namespace pimlet {
namespace {

// The cues keep time with their rounds, so someone who arrives later than this into one does not get its cue.
constexpr float LATEST_START = 0.5f;

} // namespace

void QuizCues::Describe(Fields& fields) {
    fields.Required("manager", m_manager).Required("thinking", m_thinking)("confetti", m_confetti);
    fields("countdown", m_countdownReference)("intro", m_intro)("reveal", m_reveal);
    fields("rise", m_rise)("won", m_won)("lost", m_lost);
}

void QuizCues::OnUpdate() {
    if (m_manager->State() == m_lastState && m_manager->Round() == m_lastRound) return;
    m_lastState = m_manager->State();
    m_lastRound = m_manager->Round();

    // A game that is cut short takes its music with it.
    if (m_lastState == QuizState::ENDED) m_thinking->Stop();
    if (m_manager->IsOpen() || m_manager->Timer().Elapsed() > LATEST_START) return;
    if (m_manager->IsIn(QuizRound::SHOWING_QUESTION)) return m_thinking->Play();
    Audio::PlayOneShot(CurrentCue(), Object().Position());
    if (m_confetti && HasWinners()) m_confetti->Play();
}

bool QuizCues::HasWinners() const {
    return m_manager->State() == QuizState::ENDED && !m_manager->ParticipantsIds().IsEmpty();
}

SoundEvent QuizCues::CurrentCue() const {
    if (m_lastState == QuizState::STARTING) return m_countdownReference;
    if (m_lastState == QuizState::ENDED) return HasWinners() ? m_won : m_lost;
    if (m_lastRound == QuizRound::INTRO) return m_intro;
    return m_lastRound == QuizRound::REVEAL ? m_reveal : m_rise;
}

} // namespace pimlet
