/*
 * Fills the labels and chips of the screen from the manager's state, round, question and timer.
 * Refresh redraws everything when the state, the round or the language changes, by way of
 * ShowTitle, ShowRound or ShowEnd. OnUpdate covers what comes with no such signal: the delayed
 * entrance of the question, the running countdown, and winners whose names could not be found yet.
 * For that, m_questionVisible and m_namesMissing carry over from the last redraw what is still to
 * be done.
 */
#include "minigames/quiz/show/quiz_big_screen.h"

#include "avatar/networked_pimlet.h"
#include "engine/canvas/image.h"
#include "engine/canvas/label.h"
#include "minigames/quiz/quiz_mini_game_manager.h"
#include "minigames/quiz/show/quiz_countdown.h"

namespace pimlet {
namespace {

std::string Text(std::string_view key) {
    return L10n::Get(L10n::UI, key);
}

void AddToList(std::string& list, std::string_view item) {
    if (!list.empty()) list += L10n::Get(L10n::UI, "list.separator", ", ");
    list += item;
}

// A question may have several correct answers, so they are joined into one line.
std::string CorrectAnswers(const QuizQuestion& question) {
    std::string list;
    for (const QuizQuestion::QuizAnswer& answer : question.Answers) {
        if (answer.IsCorrect) AddToList(list, answer.GetText());
    }
    return list;
}

// Hides the label when there is no text.
void Show(const Ref<Label>& label, std::optional<std::string> text) {
    if (!label) return;
    label->Object().SetActive(text.has_value());
    if (text) label->SetText(std::move(*text));
}

} // namespace

void QuizBigScreen::Slot::Describe(Fields& fields) {
    fields("answerText", answerText)("chip", chip)("chipText", chipText)("accent", accent);
}

void QuizBigScreen::Describe(Fields& fields) {
    fields.Required("manager", m_manager).Required("questionText", m_questionText).Required("timerText", m_timerText);
    fields("statusText", m_statusText)("themeText", m_themeText)("themeChip", m_themeChip);
    fields("questionCountText", m_questionCountText)("questionCountChip", m_questionCountChip)("slots", m_slots);
    fields("questionDelay", m_questionDelay)("dotSequenceDuration", m_dotSequenceDuration);
    fields("defaultAnswerColor", m_defaultAnswerColor)("correctAnswerColor", m_correctAnswerColor);
    fields("wrongAnswerColor", m_wrongAnswerColor)("chipBaseColor", m_chipBaseColor)("chipDimmedText",
                                                                                     m_chipDimmedText);
    fields("timerColor", m_timerColor)("timerUrgentColor", m_timerUrgentColor);
    fields("urgentSeconds", m_urgentSeconds)("timerPop", m_timerPop);
}

void QuizBigScreen::OnEnable() {
    L10n::LocaleChanged().Connect(this, &QuizBigScreen::Refresh);
    m_manager->StateChanged.Connect(this, &QuizBigScreen::Refresh);
    m_manager->RoundChanged.Connect(this, &QuizBigScreen::Refresh);
}

void QuizBigScreen::OnDisable() {
    L10n::LocaleChanged().Disconnect(this);
    // The manager may be gone before this screen is. The locale signal does not depend on it and
    // is released first in either case.
    if (!m_manager) return;
    m_manager->StateChanged.Disconnect(this);
    m_manager->RoundChanged.Disconnect(this);
}

void QuizBigScreen::OnUpdate() {
    // The question comes due by time alone, partway through the intro. Once ShowRound has shown
    // it, the flag stops further calls; while there is no current question the flag stays false,
    // so the next frame tries again.
    if (!m_questionVisible && m_manager->IsIn(QuizRound::INTRO) && IsQuestionDue()) ShowRound();
    if (m_manager->IsIn(QuizRound::SHOWING_QUESTION)) ShowCountdown();
    // Tries again until every winner's avatar is found.
    if (m_namesMissing && m_manager->State() == QuizState::ENDED) ShowEnd();
}

void QuizBigScreen::Refresh() {
    switch (m_manager->State()) {
        case QuizState::IDLE: return ShowTitle("quiz_screen.title", Text("quiz_screen.join"));
        case QuizState::PREPARATION: return ShowTitle("quiz_screen.title", Text("quiz_screen.starting_soon"));
        case QuizState::STARTING: return ShowTitle("quiz_screen.get_ready", {});
        case QuizState::STARTED: return ShowRound();
        case QuizState::ENDED: return ShowEnd();
    }
}

// Also clears the answers, the header and the timer line, so that nothing of the last round stays
// beside the title.
void QuizBigScreen::ShowTitle(std::string_view titleKey, std::string subLine) {
    m_questionVisible = false;
    ShowAnswers(false);
    ShowHeader(nullptr);
    Show(m_questionText, Text(titleKey));
    Show(m_statusText, std::move(subLine));
    ShowTimerLine({}, m_timerColor);
}

void QuizBigScreen::ShowEnd() {
    const SyncedList<int32_t>& winners = m_manager->ParticipantsIds();
    // Must be reset before the early return, or OnUpdate would go on redrawing an end without
    // winners.
    m_namesMissing = false;
    if (winners.IsEmpty()) return ShowTitle("quiz_screen.over", Text("quiz_screen.no_winner"));
    std::string names;
    for (int32_t clientId : winners) {
        const NetworkedPimlet* winner = NetworkedPimlet::Find(clientId);
        // One missing avatar is enough to set the flag. The loop still goes on, so the names that
        // are known appear at once, with a placeholder for the rest.
        m_namesMissing |= !winner;
        AddToList(names, winner ? winner->UserName() : "ERROR_Unknown");
    }
    ShowTitle(winners.Count() > 1 ? "quiz_screen.winners" : "quiz_screen.winner", std::move(names));
}

void QuizBigScreen::ShowRound() {
    const QuizQuestion* question = m_manager->CurrentQuestion();
    if (!question) return ShowTitle("quiz_screen.title", {});

    const QuizRound round = m_manager->Round();
    // The intro holds the question back until its delay has passed, and the transition hides it
    // altogether.
    m_questionVisible = round == QuizRound::INTRO ? IsQuestionDue() : round != QuizRound::TRANSITION;
    Show(m_questionText, m_questionVisible ? std::optional(question->GetQuestionText()) : std::nullopt);
    // An empty text blanks the label but leaves its object active, whereas nullopt would switch
    // the object off.
    Show(m_statusText, "");
    // Theme and number already show during the intro, ahead of the question itself.
    ShowHeader(round == QuizRound::TRANSITION ? nullptr : question);
    ShowAnswers(round == QuizRound::SHOWING_QUESTION || round == QuizRound::REVEAL);

    if (round == QuizRound::SHOWING_QUESTION) return ShowCountdown();
    // The answer time is over by now, so the timer's line is free to list the correct answers.
    if (round == QuizRound::REVEAL) return ShowTimerLine(CorrectAnswers(*question), m_correctAnswerColor);
    ShowTimerLine({}, m_timerColor);
}

bool QuizBigScreen::IsQuestionDue() const {
    // Intro length minus time left is the time gone by. In an intro of 5 seconds with a delay of
    // 1, the question is held back at 4.2 left and due at 4.
    return m_manager->QuestionIntroDuration() - m_manager->Timer().Remaining() >= m_questionDelay;
}

void QuizBigScreen::ShowHeader(const QuizQuestion* question) {
    for (const Ref<SceneObject>& chip : {m_themeChip, m_questionCountChip}) {
        if (chip) chip->SetActive(question != nullptr);
    }
    const std::string count = L10n::Format(L10n::UI, "quiz_screen.question_count", m_manager->QuestionNumber());
    Show(m_themeText, question ? std::optional(GetDisplayName(question->Theme)) : std::nullopt);
    Show(m_questionCountText, question ? std::optional(count) : std::nullopt);
}

void QuizBigScreen::ShowAnswers(bool visible) {
    for (int slot = 0; slot < std::ssize(m_slots); ++slot) {
        // The manager is asked for an answer only while answers may be seen. A null answer hides
        // the slot's texts and chip.
        ShowAnswer(m_slots[slot], visible ? m_manager->AnswerOn(slot) : nullptr, m_manager->IsIn(QuizRound::REVEAL));
    }
}

void QuizBigScreen::ShowAnswer(const Slot& slot, const QuizQuestion::QuizAnswer* answer, bool revealed) const {
    const std::optional<std::string> text = answer ? std::optional(answer->GetText()) : std::nullopt;
    Show(slot.answerText, text);
    Show(slot.chipText, text);
    if (slot.chip) slot.chip->Object().SetActive(answer != nullptr);
    if (!answer) return;

    struct Look {
        Color label, chipText, chip;
    };
    // Before the reveal, right and wrong answers share this look, so the colours give nothing
    // away. Afterwards the right chip moves most of the way to its slot's accent, while a wrong
    // one darkens.
    const Look open{m_defaultAnswerColor, Color::White(), Lerp(m_chipBaseColor, slot.accent, 0.3f)};
    const Look right{m_correctAnswerColor, Color::White(), Lerp(m_chipBaseColor, slot.accent, 0.85f)};
    const Look wrong{m_wrongAnswerColor, m_chipDimmedText, Lerp(m_chipBaseColor, Color::Black(), 0.45f)};
    const Look& look = !revealed ? open : answer->IsCorrect ? right : wrong;
    if (slot.answerText) slot.answerText->color = look.label;
    if (slot.chipText) slot.chipText->color = look.chipText;
    if (slot.chip) slot.chip->color = look.chip;
}

void QuizBigScreen::ShowCountdown() {
    const QuizCountdown countdown{m_manager->Timer().Remaining(), m_dotSequenceDuration};
    // The colour turns within one second: with 3 urgent seconds it starts at 3 left, is halfway at
    // 2.5 and complete at 2.
    const Color color = Lerp(m_timerColor, m_timerUrgentColor, m_urgentSeconds - countdown.remaining);
    // With 1.5 seconds of dots, 4.2 left reads as 3 and 1.2 left as a single dot. The default pop
    // draws a new number up to 1.22 times its size, and the dots at normal size.
    ShowTimerLine(countdown.Text(), color, 1 + m_timerPop * countdown.Pop());
}

void QuizBigScreen::ShowTimerLine(std::string text, Color color, float scale) {
    m_timerText->SetText(std::move(text));
    m_timerText->color = color;
    // Written on each call, so that a line following the countdown does not keep the enlarged
    // scale of its last pop.
    m_timerText->Object().SetLocalScale(Vec3{scale});
}

} // namespace pimlet
