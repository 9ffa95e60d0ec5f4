/*
 * Checks a log that limits repeated refusals per client: the first line of a second is written at
 * once, and the rest are counted and reported in one line. The engine's clock decides when the
 * second is over.
 */
#include "engine/base/refusal_log.h"

#include <gmock/gmock.h>

#include "support/test_engine.h"

namespace pimlet {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(RefusalLog, ASenderWhoRepeatsARefusalGetsTheFirstLineOfEachSecondAndACount) {
    TestEngine engine;
    {
        // The inner scope destroys the log before the last check, which expects its held count to
        // be written then.
        RefusalLog votes(LogLevel::Error);
        for (int vote = 0; vote < 500; ++vote) votes.Write(7, "Invalid choice index {}", 9);
        votes.Write(8, "Invalid choice index {}", -1);
        EXPECT_THAT(engine.TakeErrors(), ElementsAre("Invalid choice index 9", "Invalid choice index -1"));

        engine.Advance(0.5);
        // Falls within the same second, so it raises the held count from 499 to 500 and writes
        // nothing.
        votes.Write(7, "Invalid choice index {}", 4);
        EXPECT_THAT(engine.TakeErrors(), IsEmpty());
        engine.Advance(0.6);
        votes.Write(7, "Invalid choice index {}", 5);
        // The count quotes the line that opened the second, with 9, not the later one with 4.
        EXPECT_THAT(engine.TakeErrors(),
                    ElementsAre("500 more like this from client 7 within 1 s: Invalid choice index 9",
                                "Invalid choice index 5"));

        votes.Write(7, "Invalid choice index {}", 6);
        // Forgetting a client writes what is held for it. Client 8 has nothing held and so adds no
        // line.
        votes.Forget(7);
        votes.Forget(8);
        EXPECT_THAT(engine.TakeErrors(),
                    ElementsAre("1 more like this from client 7 within 1 s: Invalid choice index 5"));
        // Client 7 is new to the log again, so this is written at once though its last second had
        // not passed.
        votes.Write(7, "Invalid choice index {}", 6);
        votes.Write(7, "Invalid choice index {}", 6);
        EXPECT_THAT(engine.TakeErrors(), ElementsAre("Invalid choice index 6"));
    }
    EXPECT_THAT(engine.TakeErrors(), ElementsAre("1 more like this from client 7 within 1 s: Invalid choice index 6"));
}

TEST(RefusalLog, TheCountComesAsItsSecondEndsThoughTheSenderFallsSilent) {
    TestEngine engine;
    RefusalLog votes(LogLevel::Error);
    for (int vote = 0; vote < 3; ++vote) votes.Write(7, "Invalid choice index {}", 9);
    EXPECT_THAT(engine.TakeErrors(), ElementsAre("Invalid choice index 9"));
    engine.Advance(0.9);
    EXPECT_THAT(engine.TakeErrors(), IsEmpty());
    // No Write follows; the clock passing 1 s is enough to bring the count.
    engine.Advance(0.2);
    EXPECT_THAT(engine.TakeErrors(), ElementsAre("2 more like this from client 7 within 1 s: Invalid choice index 9"));
    votes.Write(7, "Invalid choice index {}", 4);
    EXPECT_THAT(engine.TakeErrors(), ElementsAre("Invalid choice index 4"));
}

} // namespace
} // namespace pimlet
