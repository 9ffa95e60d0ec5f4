// The questions of the quiz, as they are authored in content/catalogues.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/achievement_id.h"
#include "core/localization/l10n.h"

namespace pimlet {

class Fields;

enum class QuizTheme : uint8_t { GENERAL, THEME_A, THEME_B, THEME_C, THEME_D, THEME_E };
enum class QuizDifficulty : uint8_t { EASY, MEDIUM, HARD };

std::string GetDisplayName(QuizTheme theme);

struct QuizQuestion {
    struct QuizAnswer {
        std::string Text;
        LocalizedString LocalizedText; // not needed for what reads the same in every language
        bool IsCorrect = false;

        void Describe(Fields& fields);
        std::string GetText() const { return L10n::Get(LocalizedText, Text); }
    };

    QuizTheme Theme = QuizTheme::GENERAL;
    QuizDifficulty Difficulty = QuizDifficulty::EASY;
    std::string QuestionText; // also tells duplicates apart
    LocalizedString LocalizedQuestion;
    std::vector<QuizAnswer> Answers;

    // Playing that emote, given by its index, on that answer's platform earns the achievement.
    int32_t SecretEmoteAnswer = -1;
    std::optional<int32_t> SecretEmote;
    AchievementId SecretEmoteAchievement = AchievementId::NONE;

    void Describe(Fields& fields);
    bool HasSecretEmote() const;
    std::string GetQuestionText() const { return L10n::Get(LocalizedQuestion, QuestionText); }
};

// Peers name a question by its place in the list.
struct QuizQuestionSet {
    std::vector<QuizQuestion> Questions;

    void Describe(Fields& fields);
};

} // namespace pimlet
