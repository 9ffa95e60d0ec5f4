// The show's sound and confetti: a cue for each phase and round, heard from this object's place.
#pragma once

#include "core/messages/mini_game_messages.h"
#include "engine/audio/sound_event.h"
#include "engine/scene/component.h"

namespace pimlet {

class ParticleEmitter;
class QuizMiniGameManager;
class SoundEmitter;

class QuizCues : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnUpdate() override;
    bool HasWinners() const;
    SoundEvent CurrentCue() const;

    Ref<QuizMiniGameManager> m_manager;
    Ref<ParticleEmitter> m_confetti;
    Ref<SoundEmitter> m_thinking; // the music of the answer time
    SoundEvent m_countdownReference, m_intro, m_reveal, m_rise, m_won, m_lost;

    QuizState m_lastState{};
    QuizRound m_lastRound{};
};

} // namespace pimlet
