/*
 * Plays a server's match and one player's predicted view of it side by side on the same clock. The
 * match's broadcasts pile up in a list until a test delivers them, which lets each test choose how
 * late news arrives. Touches go to the match directly, or are first predicted in the view and sent
 * on later or not at all. Most checks compare where the match has the ball with where the view
 * draws it.
 */
#include "minigames/football/rules/football_match.h"

#include <gtest/gtest.h>

#include "minigames/football/rules/football_prediction.h"
#include "minigames/football_fixture.h"

namespace pimlet {
namespace {

using enum FootballTouchKind;

constexpr int32_t ANN = 1, BOB = 2;
constexpr float FRAME = 0.02f;

// A match whose ball has come to rest on the spot, and Ann's view of it. Nothing reaches her until it is delivered.
class Football : public testing::Test {
protected:
    void SetUp() override {
        // Connected before `Start`, so that whatever the start broadcasts is caught too.
        m_match.Broadcast.Connect(nullptr, [this](const FootballKeyframe& keyframe) { m_sent.push_back(keyframe); });
        m_match.Scored.Connect(nullptr, [this](int, int32_t, bool win) { m_wins.push_back(win); });
        m_view.SetLocalToucherId(ANN);
        m_match.Start(0);
        Deliver();
        Run(5);
        Deliver();
    }

    void Run(double seconds, std::span<const FootballMatch::Bot> bots = {}) {
        // Rounded, because a quotient such as 0.08 / 0.02 may fall just short of a whole number
        // and lose a frame.
        for (int frame = RoundToInt(seconds / FRAME); frame > 0; --frame) {
            m_now += FRAME;
            m_match.Update(m_now, bots);
            m_view.Advance(m_now, FRAME, m_annAt);
            m_view.FadeOffset(FRAME);
        }
    }

    void Deliver() {
        // The list is emptied before delivery, so each keyframe arrives once. All of them arrive
        // at the present time, however old they are.
        for (const FootballKeyframe& keyframe : std::exchange(m_sent, {})) m_view.Receive(keyframe, m_now);
    }

    Vec3 Ball() const { return m_match.Trajectory().Cursor().Position; }
    FootballKeyframe Touch(Vec3 velocity) const {
        return {.Time = m_now, .State = {Ball(), velocity}, .ToucherId = BOB, .Kind = Shot};
    }
    // Gives the touch's own position as the player's, so the distance between the two can't be the
    // reason for a refusal.
    bool Send(const FootballKeyframe& touch) { return m_match.TryAccept(touch, touch.State.Position); }

    // Declared before the match and the view because both are constructed from it.
    const FootballArena m_arena = TestArena();
    FootballMatch m_match{m_arena, CENTRE_SPOT, 5};
    FootballPrediction m_view{m_arena};
    std::vector<FootballKeyframe> m_sent;
    std::vector<bool> m_wins;
    Vec3 m_annAt;
    double m_now = 0;
};

TEST_F(Football, ImplausibleTouchesAreRefused) {
    using Spoil = void (*)(FootballKeyframe&);
    // Each entry spoils one field of an otherwise ordinary touch. Comparisons with NAN are false,
    // so a check that only asks whether a value is too large would let it through.
    const std::pair<const char*, Spoil> CASES[] = {
        {"too fast", [](auto& touch) { touch.State.Velocity.x = 36; }},
        {"far from the ball", [](auto& touch) { touch.State.Position.x += 2.6f; }},
        {"under the floor", [](auto& touch) { touch.State.Position.y = -0.6f; }},
        {"no position", [](auto& touch) { touch.State.Position.z = NAN; }},
        {"endless speed", [](auto& touch) { touch.State.Velocity.y = INFINITY; }},
        {"no time", [](auto& touch) { touch.Time = NAN; }},
        {"the server's own kind", [](auto& touch) { touch.Kind = Reset; }},
        {"an unknown kind", [](auto& touch) { touch.Kind = FootballTouchKind{200}; }},
    };
    for (const auto& [what, spoil] : CASES) {
        FootballKeyframe touch = Touch({5, 0, 0});
        spoil(touch);
        EXPECT_FALSE(m_match.TryAccept(touch, Ball())) << what;
    }
    EXPECT_FALSE(m_match.TryAccept(Touch({5, 0, 0}), {6.1f, 0, 0})) << "far from the player";
    EXPECT_TRUE(m_sent.empty());

    // Speed 35 is still accepted, against 36 in the table. It also starts the interval within
    // which the next touch comes too soon.
    EXPECT_TRUE(Send(Touch({0, 0, 35})));
    Run(FRAME);
    EXPECT_FALSE(Send(Touch({5, 0, 0}))) << "too soon";
}

TEST_F(Football, ALateTouchIsRewoundOnlySoFar) {
    FootballKeyframe touch = Touch({10, 0, 0});
    touch.Time -= 1;
    ASSERT_TRUE(Send(touch));
    EXPECT_DOUBLE_EQ(m_sent.back().Time, m_now - FootballMatch::MAX_REWIND);
    // The replay up to the present happens inside `TryAccept`, with no frame run in between. At
    // speed 10 the ball covers about 3.9 in the time allowed, where a whole second would take it
    // much further.
    EXPECT_NEAR(Ball().x, 3.9f, 0.15f);
}

TEST_F(Football, TheFifthGoalWinsAndTheNextKickoffStartsAgain) {
    for (int goal = 1; goal <= 5; ++goal) {
        ASSERT_TRUE(Send(Touch({-25, 2, 0})));
        // Long enough for the ball to reach the goal 16 away, short enough to still be in the
        // celebration. The next five seconds reach the kickoff.
        Run(2);
        EXPECT_EQ(m_match.ScoreRed(), goal);
        EXPECT_FALSE(Send(Touch({5, 0, 0}))) << "during the celebration";
        Run(5);
        EXPECT_EQ(Ball(), CENTRE_SPOT);
    }
    EXPECT_EQ(m_wins, (std::vector{false, false, false, false, true}));
    // The score was still 5 during the last celebration; the kickoff after it clears the score.
    EXPECT_EQ(m_match.ScoreRed(), 0);
}

TEST_F(Football, AnIdleMatchTidiesItselfUpAndThenSendsNothing) {
    Send(Touch({25, 2, 0}));
    Run(7);
    Send(Touch({6, 0, 0}));
    // The ball is left alone for 59 s after this touch, then for 65 s, by which time it is back on
    // the spot with the score kept. The score goes later, and without a broadcast.
    Run(59);
    EXPECT_GT(Ball().x, 5);
    Run(6);
    EXPECT_EQ(Ball(), CENTRE_SPOT);
    EXPECT_EQ(m_match.ScoreBlue(), 1);
    m_sent.clear();
    Run(86);
    EXPECT_EQ(m_match.ScoreBlue(), 0);
    EXPECT_TRUE(m_sent.empty());
}

TEST_F(Football, ABotDribbles) {
    // The feet are 0.7 behind the resting ball, near enough to dribble. Four frames must produce
    // just one touch.
    const FootballMatch::Bot bots[] = {{-1001, {.Feet = {-0.7f, 0, 0}, .Velocity = {3, 0, 0}}}};
    Run(0.08, bots);
    ASSERT_EQ(m_sent.size(), 1u);
    EXPECT_EQ(m_sent[0].Kind, Dribble);
    EXPECT_EQ(m_sent[0].ToucherId, -1001);
}

TEST_F(Football, AConfirmedTouchIsNeverCorrected) {
    // The touch reaches the match 0.1 s late and its answer takes another 0.1 s. The match rewinds
    // to the touch's own time, so both sides compute the same path and the positions can be
    // compared for equality.
    const FootballKeyframe touch = m_view.PredictLocalTouch({{Ball(), {0, 3, 12}}, Pass});
    Run(0.1);
    ASSERT_TRUE(Send(touch));
    Run(0.1);
    Deliver();
    EXPECT_EQ(m_view.DrawnPosition(), m_match.Trajectory().SamplePosition(m_arena, m_now));
}

TEST_F(Football, ARefusedOrUnansweredTouchGivesWayToTheServer) {
    const uint16_t seq = m_view.PredictLocalTouch({{Ball(), {8, 0, 0}}, Pass}).ToucherSeq;
    // Ann's touch is never sent, so the match knows only Bob's, while her view goes on showing her
    // own.
    Send(Touch({0, 0, 3}));
    Run(0.2);
    Deliver();
    const Vec3 drawn = m_view.DrawnPosition();
    EXPECT_GT(drawn.x, 1) << "Bob's touch waits for the answer";
    m_view.Reject(seq);
    // The rejection changes the path at once but not the drawn place; the difference fades over
    // the following frames.
    EXPECT_LT(glm::distance(m_view.DrawnPosition(), drawn), 1e-4f) << "it glides back";
    Run(3);
    EXPECT_LT(glm::distance(m_view.DrawnPosition(), Ball()), 0.01f);

    // This time no rejection comes either, and the view must give up waiting by itself.
    m_view.PredictLocalTouch({{Ball(), {2, 0, 0}}, Pass});
    Run(3);
    EXPECT_LT(glm::distance(m_view.DrawnPosition(), Ball()), 0.01f);
}

TEST_F(Football, ARewoundTouchOverrulesAResyncThatIsStillWaiting) {
    m_annAt = {-15, 0, 0};
    Send(Touch({6, 0, 0}));
    Deliver();
    while (m_sent.empty()) Run(FRAME);
    // The keyframe still waiting in the list was sent by the match itself. This touch is dated 0.3
    // s back, so it may carry the earlier time of the two although it is the later news. A view
    // that went by time alone would keep to a path without the touch.
    FootballKeyframe touch = Touch({0, 0, 4});
    touch.Time -= 0.3;
    ASSERT_TRUE(Send(touch));
    Deliver();
    Run(6);
    EXPECT_LT(glm::distance(m_view.DrawnPosition(), Ball()), 0.01f);
}

} // namespace
} // namespace pimlet
