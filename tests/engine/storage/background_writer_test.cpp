/*
 * Runs the writer's save callback against the test's own thread, with semaphores or Finish marking
 * when a write has begun or ended.
 */
#include "engine/storage/background_writer.h"

#include <gmock/gmock.h>

#include <semaphore>

namespace pimlet {
namespace {

using testing::ElementsAre;

std::string Describe(const SaveValue::Record& values) {
    std::string text;
    for (const auto& [key, value] : values) text += key + value.To<std::string>();
    return text;
}

TEST(BackgroundWriter, WhatComesDuringAWriteSharesTheNextEvenAtTheEnd) {
    std::counting_semaphore<> started(0), diskReady(0);
    std::vector<std::string> writes;
    {
        BackgroundWriter writer([&](const SaveValue::Record& values) {
            started.release();
            diskReady.acquire();
            writes.push_back(Describe(values));
            return true;
        });
        writer.Submit({{"a", std::string("1")}});
        // Until the callback has begun, the second Submit could still join the first write, and
        // "a1" would not be seen alone.
        started.acquire();
        writer.Submit({{"a", std::string("2")}, {"b", std::string("1")}});
        writer.Submit({{"a", std::string("3")}});
        // Two permits, one for each expected write. The closing brace then destroys the writer,
        // which must first write what is pending; only after that is writes read.
        diskReady.release(2);
    }
    EXPECT_THAT(writes, ElementsAre("a1", "a3b1"));
}

TEST(BackgroundWriter, AFailureIsReportedOnceUnlessALaterWriteMakesUpForIt) {
    bool diskHasRoom = false;
    BackgroundWriter writer([&](const SaveValue::Record&) { return diskHasRoom; });
    writer.Submit({{"lost", 1}, {"saved later", 1}});
    writer.Finish();
    // Finish has waited for the failed write, so no callback reads the flag while it changes.
    diskHasRoom = true;
    writer.Submit({{"saved later", 2}});
    writer.Finish();

    EXPECT_TRUE(writer.TakeFailure("lost"));
    EXPECT_FALSE(writer.TakeFailure("lost"));
    EXPECT_FALSE(writer.TakeFailure("saved later"));
}

} // namespace
} // namespace pimlet
