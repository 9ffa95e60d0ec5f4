// The screen over the quiz's stage, and the sign behind each platform. It shows the title, the questions with their
// answers and countdown, and the winners, all from the synced state alone.
#pragma once

#include "engine/base/color.h"
#include "engine/scene/component.h"
#include "minigames/quiz/rules/quiz_question.h"

namespace pimlet {

class Image;
class Label;
class QuizMiniGameManager;

class QuizBigScreen : public Component {
public:
    void Describe(Fields& fields) override;

private:
    // Where one platform's answer is shown. Any part may be missing.
    struct Slot {
        void Describe(Fields& fields);

        Ref<Label> answerText; // by the platform
        Ref<Image> chip;       // on the screen
        Ref<Label> chipText;
        Color accent = Color::White();
    };

    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override { Refresh(); }
    void OnUpdate() override;

    void Refresh();
    void ShowTitle(std::string_view titleKey, std::string subLine);
    void ShowEnd();
    void ShowRound();
    void ShowHeader(const QuizQuestion* question);
    void ShowAnswers(bool visible);
    void ShowAnswer(const Slot& slot, const QuizQuestion::QuizAnswer* answer, bool revealed) const;
    void ShowTimerLine(std::string text, Color color, float scale = 1);
    void ShowCountdown();
    bool IsQuestionDue() const;

    Ref<QuizMiniGameManager> m_manager;
    Ref<Label> m_questionText, m_timerText;
    Ref<Label> m_statusText, m_themeText, m_questionCountText;
    Ref<SceneObject> m_themeChip, m_questionCountChip;
    std::vector<Slot> m_slots;

    float m_questionDelay = 1;
    float m_dotSequenceDuration = 1.5f;
    Color m_defaultAnswerColor = Color::White();
    Color m_correctAnswerColor{0, 1, 0, 1};
    Color m_wrongAnswerColor{1, 1, 1, 0.35f};
    Color m_chipBaseColor{0.07f, 0.09f, 0.17f, 1};
    Color m_chipDimmedText{0.5f, 0.54f, 0.65f, 1};
    Color m_timerColor = Color::White();
    Color m_timerUrgentColor{1, 0.3f, 0.28f, 1};
    float m_urgentSeconds = 3;
    float m_timerPop = 0.22f;

    bool m_questionVisible = false;
    bool m_namesMissing = false; // a newcomer hears of the winners before their avatars arrive
};

} // namespace pimlet
