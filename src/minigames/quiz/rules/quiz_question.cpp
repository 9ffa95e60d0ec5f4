/*
 * Ties the authored question data to named fields, gives each theme a name to show, and decides
 * whether a question carries a usable secret emote.
 */
#include "minigames/quiz/rules/quiz_question.h"

#include "engine/content/fields.h"

namespace pimlet {

// The enum's own name in brackets stands in when the theme has no translation.
std::string GetDisplayName(QuizTheme theme) {
    const std::string_view name = EnumName(theme);
    return L10n::Get(L10n::Quiz, fmt::format("theme.{}", name), fmt::format("[{}]", name));
}

void QuizQuestion::QuizAnswer::Describe(Fields& fields) {
    fields.Required("text", Text)("localized", LocalizedText)("correct", IsCorrect);
}

void QuizQuestion::Describe(Fields& fields) {
    fields("theme", Theme)("difficulty", Difficulty).Required("text", QuestionText)("localized", LocalizedQuestion);
    fields("answers", Answers)("secretEmoteAnswer", SecretEmoteAnswer)("secretEmote", SecretEmote);
    fields("secretEmoteAchievement", SecretEmoteAchievement);
}

// The emote, the achievement and the answer must all be set. With four answers, the indices 0 to 3
// pass, while 4 and the default of -1 fail.
bool QuizQuestion::HasSecretEmote() const {
    return SecretEmote && SecretEmoteAchievement != AchievementId::NONE && SecretEmoteAnswer >= 0 &&
           SecretEmoteAnswer < std::ssize(Answers);
}

void QuizQuestionSet::Describe(Fields& fields) {
    fields("questions", Questions);
}

} // namespace pimlet
