// The lighting desk of the quiz. It colours the whole arena by phase and round, runs the time bar, blinks as the time
// runs out, and flashes at the reveal and at the end.
#pragma once

#include "core/messages/mini_game_messages.h"
#include "minigames/quiz/show/show_helpers.h"

namespace pimlet {

class ParticleEmitter;
class QuizMiniGameManager;
class QuizPlatform;

class QuizArenaFX : public Component {
public:
    // The time left at which the urgency starts to rise from 0.
    static constexpr float UrgentSeconds = 3;

    void Describe(Fields& fields) override;

private:
    // The look that the present moment asks for. The functions that build it name just what
    // differs from these defaults, and must name it in the order declared here, as designated
    // initializers demand.
    struct Mood {
        Color color;
        float glow = 0.5f;
        // The share of the answer time that is left, from 1 down to 0.
        float progress = 1;
        bool timeBar = false;
        float urgency = 0;
        float blink = 0;
    };
    struct Materials {
        MaterialPtr backdrop, trim, halo, abyss, beams, motes;
    };

    void OnCreate() override;
    void OnUpdate() override;
    void FlashOnPhaseChange();
    Mood CurrentMood() const;
    Mood RoundMood() const;
    Mood AnsweringMood() const;
    bool IsInSight() const;
    void WriteMaterials(const Mood& mood);
    void SweepBeams();

    Ref<QuizMiniGameManager> m_manager;
    // Indexed by slot, so their order must match the manager's slots, or the wrong platform
    // flashes at the reveal.
    std::vector<Ref<QuizPlatform>> m_platforms;
    Ref<Renderer> m_backdrop, m_trim, m_halo, m_abyss, m_crystals;
    std::vector<Ref<Renderer>> m_beams;
    // The order matters: even and odd places lean to opposite sides.
    std::vector<Ref<SceneObject>> m_beamPivots;
    Ref<ParticleEmitter> m_motes;

    float m_haloIntensity = 0.55f;
    float m_abyssIntensity = 0.28f;
    float m_beamIntensity = 0.5f;
    float m_beamLeanDegrees = -8;
    float m_beamSpreadDegrees = 14;
    float m_beamSweepDegrees = 9;
    float m_activeDistance = 220;
    Color m_idleColor{0.28f, 0.76f, 1, 1};
    Color m_startColor{1, 0.86f, 0.5f, 1};
    Color m_introColor{0.42f, 0.62f, 1, 1};
    Color m_answerColor{1, 0.78f, 0.28f, 1};
    Color m_urgentColor{1, 0.22f, 0.2f, 1};
    Color m_correctColor{0.3f, 1, 0.55f, 1};
    Color m_endColor{1, 0.8f, 0.32f, 1};
    Color m_goldColor{1, 0.8f, 0.4f, 1};

    Materials m_materials;
    CameraNearness m_nearness;
    // The colour on show, which trails the mood's colour so that a new phase blends in.
    Color m_accent;
    float m_screenFlash = 0;
    // The phase last reacted to. Either value changing counts as a new phase.
    QuizState m_lastState{};
    QuizRound m_lastRound{};
};

} // namespace pimlet
