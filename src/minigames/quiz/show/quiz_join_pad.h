// The floor of the quiz's join zone. Its colour, arrows and time bar tell whether the quiz is open, counting down or
// closed, and whether the local player has joined.
#pragma once

#include "core/messages/mini_game_messages.h"
#include "minigames/quiz/show/show_helpers.h"

namespace pimlet {

class QuizMiniGameManager;

class QuizJoinPad : public Component {
public:
    void Describe(Fields& fields) override;

    bool IsLocalPlayerJoined() const;

private:
    struct Look {
        Color color;
        float intensity = 0;
        float chevrons = 0;
        float timerVisible = 0;
    };

    void OnCreate() override;
    void OnUpdate() override;
    float CountdownFraction();
    Look TargetLook() const;
    void EaseTowards(const Look& target);

    Ref<QuizMiniGameManager> m_manager;
    Ref<Renderer> m_renderer; // a plane of one metre, scaled to the pad's size
    Color m_idleColor{0.28f, 0.76f, 1, 1};
    Color m_countdownColor{1, 0.8f, 0.3f, 1};
    Color m_joinedColor{0.3f, 1, 0.55f, 1};
    Color m_closedColor{0.3f, 0.42f, 0.72f, 1};
    float m_idleIntensity = 0.85f;
    float m_countdownIntensity = 1;
    float m_closedIntensity = 0.3f;
    float m_activeDistance = 120;

    MaterialPtr m_material;
    Vec2 m_size;
    CameraNearness m_nearness;
    Look m_look;
    QuizState m_lastState = QuizState::IDLE;
    float m_flash = 0;
    float m_countdownTotal = 0;
    bool m_wasJoined = false;
};

} // namespace pimlet
