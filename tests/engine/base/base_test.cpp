/*
 * Tests the small tools that the rest of the engine stands on: angles, text, colours, dates,
 * logging, hashing, enum names, tracked references, signals and the worker pool. Each test stands
 * alone and compares results with values worked out by hand or with a round trip. The one for the
 * log puts the shared clock on a manual time and has to give it back.
 */
#include <gmock/gmock.h>

#include "engine/base/clock.h"
#include "engine/base/color.h"
#include "engine/base/crypto.h"
#include "engine/base/date_time.h"
#include "engine/base/enum_names.h"
#include "engine/base/log.h"
#include "engine/base/signal.h"
#include "engine/base/text.h"
#include "engine/base/worker_pool.h"

namespace pimlet {
namespace {

using testing::ElementsAre;

TEST(Math, AnglesFollowTheLeftHandedConventions) {
    EXPECT_LT(glm::distance(FromYaw(90) * FORWARD, RIGHT), 1e-5f);
    EXPECT_LT((FromEuler(30, 0, 0) * FORWARD).y, 0) << "positive pitch looks down";
    EXPECT_NEAR(DeltaAngle(350, 10), 20, 1e-4f);
    EXPECT_EQ(RoundToInt(2.5), 2);

    // Different angles can describe the same turn, above all at a pitch of 90 or 270, so the
    // rotations are compared and not the angles.
    for (Vec3 angles : {Vec3{10, 200, 30}, {350, 45, 190}, {90, 70, 0}, {270, 10, 25}}) {
        const Quat rotation = FromEuler(angles);
        EXPECT_LT(AngleBetween(FromEuler(ToEuler(rotation)), rotation), 0.05f);
        EXPECT_LT(AngleBetween(LookRotation(rotation * FORWARD, rotation * UP), rotation), 0.05f);
    }
    // Opposite directions leave the axis of the turn open, so only the place where UP lands is
    // checked.
    EXPECT_LT(glm::distance(FromToRotation(UP, -UP) * UP, -UP), 1e-5f);
}

TEST(Text, LimitsCountUtf16UnitsAndNeverSplitACharacter) {
    EXPECT_EQ(Utf16Length("aé日😀"), 5);
    EXPECT_EQ(TruncateUtf16("aé日😀", 5), "aé日😀");
    EXPECT_EQ(ShortenUtf16("aé日😀", 5), "aé日😀");
    // The emoji takes two units and the ellipsis one. Of five units, a limit of 4 leaves room for
    // the three single ones and the ellipsis.
    EXPECT_EQ(ShortenUtf16("aé日😀", 4), "aé日…");
    EXPECT_EQ(ShortenUtf16("one two", 5), "one…");
    EXPECT_EQ(TruncateUtf16("aé日😀", 4), "aé日");
    // Each byte that belongs to no whole character becomes a replacement character of its own, so
    // the cut-off pair at the end gives two.
    EXPECT_EQ(EncodeUtf8(DecodeUtf8("a\xFF\xE6\x97")), "a\uFFFD\uFFFD\uFFFD");
    EXPECT_EQ(Trim("\u3000 é \n"), "é");
    EXPECT_THAT(SplitWords("  kick 3\tspam "), ElementsAre("kick", "3", "spam"));
}

TEST(Text, NumbersMustBeWholeTextsInRange) {
    EXPECT_EQ(ParseNumber<int>("+12"), 12);
    for (auto text : {"", "+", "+-1", "1x", " 1", "1.5", "99999999999"}) EXPECT_FALSE(ParseNumber<int>(text)) << text;
}

TEST(Color, ReadsEveryHexFormAndSurvivesHsv) {
    EXPECT_EQ(Color::Parse("#F80"), Color::FromRgb(0xFF8800));
    EXPECT_EQ(Color::Parse("#FF880080"), Color::FromBytes(255, 136, 0, 128));
    for (auto text : {"#", "F80", "#F8", "#FF88G0", "#FF880"}) EXPECT_FALSE(Color::Parse(text)) << text;

    const Vec3 hsv = Color::FromRgb(0xB9A4E6).ToHsv();
    EXPECT_EQ(Color::FromHsv(hsv.x, hsv.y, hsv.z).ToHex(), "B9A4E6");
}

TEST(DateTime, CountsLeapDays) {
    const DateTime eve = DateTime::From({2028, 2, 28, 23, 59, 5});
    EXPECT_EQ((eve + SECONDS_PER_MINUTE).Format("yyyyMMdd-HHmmss"), "20280229-000005");
}

enum class Weather : int8_t { NONE = -1, LIGHT_RAIN, Sunny = 7 };

TEST(Log, EveryLineOnStandardOutputStartsWithTheLocalTime) {
    ManualTime time{.utc = 1'767'268'860, .utcOffsetSeconds = 3600};
    Clock::UseManualTime(&time);
    EXPECT_EQ(Log::Stamped(LogLevel::Info, "[Save] Saved"), "[2026-01-01 13:01:00] [Save] Saved");
    time.Advance(59.5);
    // The 59.5 seconds are cut and not rounded, otherwise the stamp would already show the next
    // minute.
    EXPECT_EQ(Log::Stamped(LogLevel::Warning, "[Net] Slow"), "[2026-01-01 13:01:59] warning: [Net] Slow");
    EXPECT_EQ(Log::Stamped(LogLevel::Error, "x"), "[2026-01-01 13:01:59] error: x");
    // The manual time is a local variable, so the clock must let go of it before the test ends.
    Clock::UseManualTime(nullptr);
}

TEST(Crypto, HmacMatchesTheStandardsVector) {
    EXPECT_EQ(ToHex(HmacSha256("Jefe", "what do ya want for nothing?")),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

TEST(EnumNames, ComeFromTheCompiler) {
    EXPECT_EQ(EnumName(Weather::NONE), "NONE");
    EXPECT_EQ(EnumName(Weather{3}), "");
    EXPECT_EQ(ParseEnum<Weather>("lightRain"), Weather::LIGHT_RAIN);
    EXPECT_EQ(ParseEnum<Weather>("sunny"), Weather::Sunny);
    EXPECT_FALSE(ParseEnum<Weather>("snow"));
}

TEST(Ref, StaysEmptyWhenItsSlotIsUsedAgain) {
    auto first = std::make_unique<Tracked>();
    const Ref ref = first.get();
    first.reset();
    const Tracked second;
    // Without this the test would prove nothing: only when the new object sits in the same slot
    // can a reference that looks at the slot alone be fooled.
    ASSERT_EQ(second.TrackingId().slot, ref.TrackingId().slot);
    EXPECT_FALSE(ref);
}

TEST(Signal, MayBeChangedAndFiredAgainWhileItFires) {
    Signal<int> signal;
    Tracked first, second;
    auto third = std::make_unique<Tracked>();
    std::vector<std::string> calls;
    signal.Connect(&first, [&](int depth) {
        calls.push_back("first");
        if (depth > 0) return;
        signal.Disconnect(&second);
        third.reset();
        signal.Connect(nullptr, [&](int) { calls.push_back("late"); });
        signal(1);
    });
    signal.Connect(&second, [&](int) { calls.push_back("second"); });
    signal.Connect(third.get(), [&](int) { calls.push_back("third"); });

    // The outer pass calls first, which removes the two others, adds late and fires again. The
    // inner pass calls first and late. Back in the outer pass, second and third are gone, and late
    // is not called because it joined after that pass had begun.
    signal(0);
    EXPECT_THAT(calls, ElementsAre("first", "first", "late"));
}

TEST(Signal, MayBeDestroyedByAListener) {
    auto signal = std::make_unique<Signal<>>();
    signal->Connect(nullptr, [&] { signal.reset(); });
    signal->Connect(nullptr, [] { FAIL() << "called by a signal that is gone"; });
    (*signal)();
}

// Each item of each list is done once, and what it wrote can be read as soon as it has been waited for, however many
// threads the pool has; a list that is begun waits for what is left of the last.
TEST(WorkerPool, DoesEveryItemOnceAndShowsItsWorkToWhoeverWaits) {
    for (const size_t threads : {0, 1, 3}) {
        SCOPED_TRACE(threads);
        WorkerPool pool(threads, "test pool");
        for (const size_t count : {0, 1, 5, 1000, 3}) {
            std::vector<size_t> written(count);
            std::vector<std::atomic<int>> times(count);
            std::atomic<size_t> highestWorker = 0;
            pool.Start(count, [&](size_t item, size_t worker) {
                // A plain value on purpose: reading it after WaitFor is right only if the pool
                // makes the worker's writes visible to the thread that waits.
                written[item] = 2 * item + 1;
                ++times[item];
                // Raises the maximum without a lock. A failed exchange loads the current value
                // into high, and the loop ends once that is no smaller than this worker's number.
                for (size_t high = highestWorker;
                     worker > high && !highestWorker.compare_exchange_weak(high, worker);) {
                }
            });
            for (size_t item = 0; item < count; item += 2) {
                pool.WaitFor(item);
                ASSERT_EQ(written[item], 2 * item + 1) << item;
            }
            pool.WaitAll();
            for (size_t item = 0; item < count; ++item) {
                ASSERT_EQ(written[item], 2 * item + 1) << item;
                ASSERT_EQ(times[item], 1) << item;
            }
            // Worker numbers run from 0 up to and including the thread count, so a pool without
            // threads still has worker 0.
            EXPECT_LE(highestWorker, threads);
        }
        // The first list is left for the second to finish.
        std::vector<int> twice(100);
        pool.Start(twice.size(), [&](size_t item, size_t) { ++twice[item]; });
        // Both lists count up the same plain integers, which works only because the second begins
        // after the first is finished. WaitFor then speaks of the second list, so the value is 2.
        pool.Start(twice.size(), [&](size_t item, size_t) { ++twice[item]; });
        pool.WaitFor(99);
        EXPECT_EQ(twice[99], 2);
        pool.WaitAll();
        EXPECT_EQ(std::ranges::count(twice, 2), 100);
    }
}

} // namespace
} // namespace pimlet
