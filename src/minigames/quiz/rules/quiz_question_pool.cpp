/*
 * Deals out question indices from two records: those this game may still ask, and those asked
 * since the history was last cleared. Build must come before Pick, because it fills the list that
 * Pick draws from.
 */
#include "minigames/quiz/rules/quiz_question_pool.h"

#include "engine/base/random.h"
#include "engine/base/text.h"

namespace pimlet {

std::vector<QuizQuestionPool::Entry> QuizQuestionPool::UniqueQuestions(const QuizQuestionSet& set) {
    std::vector<Entry> unique;
    std::set<std::string> seenTexts;
    for (int index = 0; index < std::ssize(set.Questions); ++index) {
        const QuizQuestion& question = set.Questions[index];
        // The first of several equal texts wins, and the stored index is its place in the full
        // set, so skipped duplicates shift nothing.
        if (seenTexts.emplace(Trim(question.QuestionText)).second) unique.push_back({index, question.Difficulty});
    }
    return unique;
}

int QuizQuestionPool::Build(const QuizQuestionSet& set, int maxQuestionCount) {
    const std::vector<Entry> unique = UniqueQuestions(set);
    const int total = std::min(maxQuestionCount, static_cast<int>(unique.size()));
    m_availableQuestions = unique;
    std::erase_if(m_availableQuestions, [&](Entry entry) { return m_askedHistory.contains(entry.index); });
    // With 10 unique questions, a limit of 8 and 5 already asked, only 5 are fresh, so the history
    // is dropped and all 10 return.
    if (std::ssize(m_availableQuestions) < total) {
        m_askedHistory.clear();
        m_availableQuestions = unique;
    }
    return total;
}

std::optional<int> QuizQuestionPool::Pick(QuizDifficulty hardest, Random& random) {
    if (m_availableQuestions.empty()) return std::nullopt;
    std::vector<Entry> allowed = m_availableQuestions;
    // Relies on the enum running from EASY to HARD.
    std::erase_if(allowed, [&](Entry entry) { return entry.difficulty > hardest; });

    const int index = random.Pick(allowed.empty() ? m_availableQuestions : allowed).index;
    MarkAsked(index);
    return index;
}

void QuizQuestionPool::MarkAsked(int index) {
    std::erase_if(m_availableQuestions, [&](Entry entry) { return entry.index == index; });
    m_askedHistory.insert(index);
}

} // namespace pimlet
