// The questions that a game may still ask, by their places in the set. It remembers earlier games, and repeats none of
// their questions until too few fresh ones are left for a whole game.
#pragma once

#include <set>

#include "minigames/quiz/rules/quiz_question.h"

namespace pimlet {

class Random;

class QuizQuestionPool {
public:
    // Returns how many questions the game can ask.
    int Build(const QuizQuestionSet& set, int maxQuestionCount);

    // A harder question is taken only when no other is left. Nothing when the pool is empty.
    std::optional<int> Pick(QuizDifficulty hardest, Random& random);
    void MarkAsked(int index);

private:
    struct Entry {
        int index;
        QuizDifficulty difficulty;
    };

    static std::vector<Entry> UniqueQuestions(const QuizQuestionSet& set);

    std::vector<Entry> m_availableQuestions;
    std::set<int> m_askedHistory;
};

} // namespace pimlet
