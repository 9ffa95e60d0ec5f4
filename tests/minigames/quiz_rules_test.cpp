/*
 * Checks the quiz's rules mostly as plain values: which questions a game draws, how answers are
 * shuffled, what points a round gives and what the countdown shows. The pool tests write a set by
 * hand, call Build and then Pick, and judge the indices that come back. Random numbers come from
 * fixed seeds, so a failure can be repeated. The last test needs an engine, since it loads the
 * real questions and their translations.
 */
#include <gmock/gmock.h>

#include <map>

#include "app/installers.h"
#include "engine/base/random.h"
#include "engine/content/resources.h"
#include "minigames/quiz/rules/answer_order.h"
#include "minigames/quiz/rules/quiz_points.h"
#include "minigames/quiz/rules/quiz_question_pool.h"
#include "minigames/quiz/show/quiz_countdown.h"
#include "support/test_engine.h"

namespace pimlet {
namespace {

using namespace testing;

QuizQuestion Question(std::string text, QuizDifficulty difficulty = QuizDifficulty::EASY) {
    QuizQuestion question;
    question.QuestionText = std::move(text);
    question.Difficulty = difficulty;
    return question;
}

// Asks for HARD each time and relies on the pool to fall back to other difficulties. The set
// swallows repeats, so a result smaller than count means that an index came twice. value() throws
// if the pool runs dry, which fails the test.
std::set<int> PickSome(QuizQuestionPool& pool, int count) {
    Random random(7);
    std::set<int> picked;
    while (count-- > 0) picked.insert(pool.Pick(QuizDifficulty::HARD, random).value());
    return picked;
}

TEST(QuizPool, KeepsHardQuestionsForLastAndDropsDuplicates) {
    const QuizQuestionSet set{{Question("Hard", QuizDifficulty::HARD), Question("Easy"), Question("  Easy "),
                               Question("Medium", QuizDifficulty::MEDIUM)}};
    QuizQuestionPool pool;
    Random random(1);
    // Spaces around a text do not make it a new question: indices 1 and 2 count as one, which
    // leaves 3 of 4.
    EXPECT_EQ(pool.Build(set, 20), 3);
    EXPECT_EQ(pool.Pick(QuizDifficulty::EASY, random), 1);
    EXPECT_EQ(pool.Pick(QuizDifficulty::MEDIUM, random), 3);
    // No easy question is left, so the pick falls back to the hard one at index 0, and the pool is
    // then empty.
    EXPECT_EQ(pool.Pick(QuizDifficulty::EASY, random), 0);
    EXPECT_EQ(pool.Pick(QuizDifficulty::HARD, random), std::nullopt);
}

TEST(QuizPool, RepeatsNothingUntilTooFewAreLeftForAGame) {
    QuizQuestionSet set;
    for (int i = 0; i < 50; ++i) set.Questions.push_back(Question(std::to_string(i)));
    QuizQuestionPool pool;
    // Build reports no more than the game's length, though all 50 can be picked.
    EXPECT_EQ(pool.Build(set, 20), 20);
    std::set<int> asked = PickSome(pool, 20);
    pool.Build(set, 20);
    asked.merge(PickSome(pool, 20));
    EXPECT_THAT(asked, SizeIs(40));

    // Two games have used 40, and the 10 left are too few for a game of 20, so all 50 come back.
    pool.Build(set, 20);
    EXPECT_THAT(PickSome(pool, 50), SizeIs(50));
}

TEST(QuizAnswerOrder, IsAFairShuffleThatTheSeedDecides) {
    std::map<std::vector<int>, int> counts;
    Random seeds(3);
    // Four answers have 24 orders, so 4800 draws give each about 200. The bounds of 140 and 260
    // lie some four standard deviations away.
    for (int i = 0; i < 4800; ++i) ++counts[ShuffledAnswerOrder(4, seeds.Range(1, INT32_MAX))];
    EXPECT_THAT(counts, AllOf(SizeIs(24), Each(Pair(UnorderedElementsAre(0, 1, 2, 3), AllOf(Gt(140), Lt(260))))));
    EXPECT_EQ(ShuffledAnswerOrder(12, 99), ShuffledAnswerOrder(12, 99));
    EXPECT_THAT(ShuffledAnswerOrder(3, INT32_MIN), UnorderedElementsAre(0, 1, 2));
    EXPECT_THAT(ShuffledAnswerOrder(0, 5), IsEmpty());
}

TEST(QuizPoints, GrowWithTheLengthOfTheGame) {
    const struct {
        int question, solo, againstThree, againstNineteen;
    } cases[] = {{5, 0, 2, 2}, {6, 1, 3, 3}, {10, 1, 3, 3}, {11, 2, 3, 6}, {15, 2, 3, 6}, {16, 3, 3, 6}};
    for (const auto& [question, solo, againstThree, againstNineteen] : cases) {
        EXPECT_EQ(QuizPoints::ForReaching(question), solo) << question;
        EXPECT_EQ(QuizPoints::ForSurviving(3, question), againstThree) << question;
        EXPECT_EQ(QuizPoints::ForSurviving(19, question), againstNineteen) << question;
    }
}

TEST(QuizCountdown, EndsInDots) {
    // The number is what remains before the last 1.5 s, rounded up: 10 - 1.5 = 8.5 reads "9", and
    // 2.6 - 1.5 = 1.1 reads "2".
    const std::pair<float, const char*> cases[] = {{10, "9"},    {2.6f, "2"},   {1.6f, "1"}, {1.4f, "."},
                                                   {0.7f, ".."}, {0.2f, "..."}, {0, "..."}};
    for (const auto& [remaining, text] : cases) EXPECT_EQ((QuizCountdown{remaining, 1.5f}.Text()), text);
}

TEST(QuizQuestions, EachHasOneRightAnswerAmongFourDifferentOnesInEveryLanguage) {
    TestEngine engine(GameInstallers());
    const QuizQuestionSet& set = *Resources::Load<QuizQuestionSet>("QuizQuestions");
    EXPECT_GE(QuizQuestionPool().Build(set, 1000), 60);
    EXPECT_EQ(std::ranges::count_if(set.Questions, &QuizQuestion::HasSecretEmote), 1);

    for (const char* language : {"en", "ja", "fr", "es", "pt-BR"}) {
        L10n::SelectLocale(language);
        for (const QuizQuestion& question : set.Questions) {
            SCOPED_TRACE(question.GetQuestionText());
            std::set<std::string> answers;
            // Two answers can differ in one language and be translated alike in another, so the
            // texts are compared per locale.
            for (const auto& answer : question.Answers) answers.insert(answer.GetText());
            EXPECT_THAT(answers, SizeIs(4));
            EXPECT_EQ(std::ranges::count_if(question.Answers, &QuizQuestion::QuizAnswer::IsCorrect), 1);
            // The stored text is the English one, so a question that reads the same elsewhere
            // lacks its translation.
            EXPECT_EQ(question.GetQuestionText() == question.QuestionText, L10n::LocaleCode() == "en");
        }
    }
}

} // namespace
} // namespace pimlet
