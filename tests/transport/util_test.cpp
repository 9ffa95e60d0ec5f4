#include <gmock/gmock.h>

#include <thread>

#include "transport/util/application_state.h"
#include "transport/util/array_segment.h"
#include "transport/util/collection_pools.h"
#include "transport/util/managed_size_of.h"
#include "transport/util/string_extensions.h"

namespace nerivo {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct RecordingLogger : ILogger {
    LoggerSetting GetLoggerSetting() const override { return setting; }
    bool DisableUnconditionalDevelopmentStacktrace() const override { return false; }
    void LogInformation(const std::string& message) override { lines.push_back("I " + message); }
    void LogWarning(const std::string& message) override { lines.push_back("W " + message); }
    void LogError(const std::string& message) override { lines.push_back("E " + message); }

    LoggerSetting setting;
    std::vector<std::string> lines;
};

struct BuiltState : IdeApplicationState {
    explicit BuiltState(bool development) : isDevelopment(development) {}
    bool IsEditor() const override { return false; }
    bool IsDevelopment() const override { return isDevelopment; }

    bool isDevelopment;
};

struct Util : testing::Test {
    Util() { LoggingService::UseLogger(log); }
    ~Util() override {
        ApplicationStateService::UseApplicationState(std::make_shared<IdeApplicationState>());
        LoggingService::UseLogger(std::make_shared<ConsoleLogger>());
    }

    std::shared_ptr<RecordingLogger> log = std::make_shared<RecordingLogger>();
};

// Writes its name when it is rented, and in capitals when it is returned.
struct Hooked : IPoolResettable {
    explicit Hooked(char letter = 'x') : name(letter) {}
    void OnRent() override { s_calls += name; }
    void OnReturn() override {
        if (name == '!') throw std::runtime_error("a fit");
        s_calls += static_cast<char>(std::toupper(name));
    }
    static std::string TakeCalls() { return std::exchange(s_calls, {}); }

    char name;
    static inline std::string s_calls;
};

std::string Contents(RingBuffer<char>& buffer) {
    std::string text;
    for (const char entry : buffer) text += entry;
    return text;
}

RingBuffer<char> RingOf(std::string_view entries) {
    RingBuffer<char> buffer(5);
    for (const char entry : entries) buffer.Add(entry);
    return buffer;
}

TEST_F(Util, APoolKeeps100ForEachThreadAnd200ForAll) {
    struct Item {
        bool isUsed = false;
    };
    const auto rentUsed = [](int count) {
        std::vector<ObjectPool<Item>::Handle> items;
        int used = 0;
        while (count-- > 0) used += std::exchange(items.emplace_back(ObjectPool<Item>::Rent())->isUsed, true);
        return used;
    };
    // The stacks last as long as the process, so whatever ran before leaves them as this thread does: 100 of its 400
    // stay with it and the shared stack is full; its own are shared when it ends, and find no room.
    std::jthread([&] { rentUsed(400); }).join();

    std::jthread([&] { EXPECT_EQ(rentUsed(150), 150); }).join(); // 50 are left to share, and 50 more come back.
    std::jthread([&] {
        EXPECT_EQ(rentUsed(400), 200); // The first thread's own 100 were shared when it ended.
        EXPECT_EQ(rentUsed(400), 300);
    }).join();
    std::jthread([&] { EXPECT_EQ(rentUsed(400), 200); }).join();
}

TEST_F(Util, ResettablePoolsRunTheHooksThatTheyName) {
    auto object = ResettableObjectPool<Hooked>::Rent();
    object->name = 'a';
    object.reset();
    EXPECT_EQ(ObjectPool<Hooked>::Rent()->name, 'a');
    EXPECT_EQ(Hooked::TakeCalls(), "xA");

    object = ResettableObjectPool<Hooked>::Rent();
    object->name = '!';
    EXPECT_THROW(ResettableObjectPool<Hooked>::Return(object), std::runtime_error);
    EXPECT_EQ(ResettableObjectPool<Hooked>::Rent()->name, 'x');
    Hooked::TakeCalls();

    Hooked key('k'), value('v');
    ResettableT0DictionaryPool<Hooked*, Hooked*>::Rent()->emplace(&key, &value);
    ResettableT1SortedListPool<int, Hooked*>::Rent()->emplace(1, &value);
    ResettableT0T1DictionaryPool<Hooked*, Hooked*>::Rent()->emplace(&key, &value);
    ResettableRingBufferPool<Hooked*>::Rent()->Add(&key);
    ResettableBoostedQueuePool<Hooked*>::Rent()->Enqueue(&value);
    ResettableHashSetPool<Hooked*>::Rent()->insert(&key);
    ResettableQueuePool<Hooked*>::Rent()->push_back(&value);
    EXPECT_EQ(Hooked::TakeCalls(), "KVKVKVKV");
}

TEST_F(Util, ACollectionStaysWithItsCallerOrComesBackEmpty) {
    using Lists = ResettableListPool<Hooked*>;
    Hooked element('e');
    Lists::Handle list = Lists::Rent();
    const auto* address = list.get();
    *list = {&element, nullptr};
    Lists::Return(list, PoolReturnType::None);
    EXPECT_EQ(list->size(), 2u);
    Lists::ReturnAndNullifyReference(list);
    Lists::Return(list);
    EXPECT_EQ(Hooked::TakeCalls(), "EE");

    const auto again = ListPool<Hooked*>::Rent();
    EXPECT_EQ(again.get(), address);
    EXPECT_THAT(*again, IsEmpty());
}

TEST_F(Util, ARingBufferKeepsTheNewestAndInsertsAtTheIndex) {
    RingBuffer<char> wrapped = RingOf("abPQRS");
    EXPECT_EQ(wrapped.Add('U'), 'b');
    EXPECT_EQ(wrapped.Insert(1, 'X'), 'Q');
    EXPECT_EQ(Contents(wrapped), "PXQRS");
    wrapped.RemoveRange(false, 3);
    EXPECT_EQ(wrapped.Add('Y'), 'Q');
    EXPECT_EQ(wrapped.Dequeue(), 'P');
    EXPECT_EQ(Contents(wrapped), "XY");

    for (const auto& [index, expected] : {std::pair(0, "XPQR"), std::pair(2, "PQXR")}) {
        RingBuffer<char> buffer = RingOf("PQR");
        buffer.Insert(index, 'X');
        EXPECT_EQ(Contents(buffer), expected);
    }
    EXPECT_THAT(log->lines, IsEmpty());
}

TEST_F(Util, ARingBufferLogsMisuseAndCarriesOn) {
    RingBuffer<char> buffer = RingOf("PQ");
    EXPECT_EQ(buffer[-1], 0);
    buffer.Set(2, 'X');
    buffer.RemoveRange(true, -1);
    buffer.Initialize(0);
    for (const char entry : buffer) buffer.Add(entry);
    EXPECT_EQ(Contents(buffer), "PQP");

    ResettableRingBuffer<char> pooled(200);
    pooled.OnReturn();
    pooled.Clear();
    pooled.Add('a');
    EXPECT_EQ(pooled.Capacity(), 60);
    EXPECT_THAT(
        log->lines,
        ElementsAre("E [RingBuffer::GetRealIndex]: Index [-1] is out of range. Collection Count [2] Capacity [5].",
                    "E [RingBuffer::GetRealIndex]: Index [2] is out of range. Collection Count [2] Capacity [5].",
                    "E [RingBuffer::RemoveRange]: Negative values cannot be removed.",
                    "E [RingBuffer::Initialize]: Collection length must be larger than 0.",
                    "E [RingBuffer::MoveNext]: Collection was modified during enumeration.",
                    "I [RingBuffer::Initialize]: Instance has been initialized with a default capacity of [60]."));
}

TEST_F(Util, AQueueGrowsAcrossItsWrap) {
    BoostedQueue<char> queue;
    EXPECT_THAT([&] { queue.Peek(); }, testing::ThrowsMessage<std::runtime_error>("Queue of type char is empty."));
    for (const char entry : std::string_view("PQRS")) queue.Enqueue(entry);
    queue.Dequeue();
    queue.Dequeue(false);
    for (const char entry : std::string_view("UVW")) queue.Enqueue(entry);
    EXPECT_EQ(queue.Capacity(), 8);
    EXPECT_EQ(queue.GetIndexOrDefault(5), 0);
    EXPECT_THROW(queue[-1], std::out_of_range);
    EXPECT_THAT(
        log->lines,
        ElementsAre("E [BoostedQueue::GetRealIndex]: Index -1 is out of range. Collection count is 5, Capacity is 8"));

    std::string drained;
    for (char entry; queue.TryDequeue(entry);) drained += entry;
    EXPECT_EQ(drained, "RSUVW");
}

TEST_F(Util, TheLogLevelFollowsTheKindOfBuildWhenALoggerIsInstalled) {
    const auto linesLetThrough = [&](std::shared_ptr<IApplicationState> state) {
        ApplicationStateService::UseApplicationState(std::move(state));
        LoggingService::UseLogger(log);
        ApplicationStateService::UseApplicationState(std::make_shared<IdeApplicationState>());
        Logger<>::LogInformation("i", "Do");
        Logger<>::LogWarning(typeid(Hooked), "w", "Do");
        Logger<Hooked, int>::LogError("e", "Do");
        return std::exchange(log->lines, {});
    };
    EXPECT_THAT(linesLetThrough(std::make_shared<IdeApplicationState>()),
                ElementsAre("I [Do]: i", "W [Hooked::Do]: w", "E [Hooked<int>::Do]: e"));
    EXPECT_EQ(linesLetThrough(std::make_shared<BuiltState>(true)).size(), 2u);
    EXPECT_EQ(linesLetThrough(std::make_shared<BuiltState>(false)).size(), 1u);
    log->setting.Editor = LoggerLevel::Disabled;
    EXPECT_THAT(linesLetThrough(std::make_shared<IdeApplicationState>()), IsEmpty());

    LoggingService::UseLogger(nullptr);
    EXPECT_THROW(LoggingService::LogError("e"), std::runtime_error);
}

TEST_F(Util, TheConsoleGetsAStackTraceWithErrorsOnly) {
    LoggingService::UseLogger(std::make_shared<ConsoleLogger>());
    testing::internal::CaptureStdout();
    LoggingService::LogWarning("w");
    LoggingService::LogError("e");
    EXPECT_THAT(testing::internal::GetCapturedStdout(), testing::StartsWith("Warning :: w\nError :: e: \n   at "));
}

TEST_F(Util, FocusChangesComeFromTheInstalledStateOnly) {
    std::vector<bool> heard;
    const HandlerId handler = ApplicationState::FocusChanged().Add([&](bool isFocused) { heard.push_back(isFocused); });
    const auto previous = ApplicationStateService::Installed();
    const auto next = std::make_shared<BuiltState>(true);
    EXPECT_TRUE(ApplicationState::IsEditor() && ApplicationState::IsPlaying());
    ApplicationStateService::UseApplicationState(next);
    previous->FocusChanged.Raise(false);
    next->FocusChanged.Raise(true);
    EXPECT_THAT(heard, ElementsAre(true));
    ApplicationState::FocusChanged().Remove(handler);

    ApplicationStateService::UseApplicationState(nullptr);
    EXPECT_THROW(ApplicationState::IsEditor(), std::runtime_error);
}

TEST_F(Util, NamesChangeTheirCase) {
    const std::pair<std::string_view, std::string_view> toPascal[] = {
        {"speed", "Speed"}, {"_speed", "Speed"}, {"_Speed", "_Speed"}, {"9lives", "9lives"},
        {"  ", "  "},       {"élan", "Élan"},    {"€ωmega", "Ωmega"},  {"_Ωmega", "_Ωmega"}};
    for (const auto& [name, expected] : toPascal) EXPECT_EQ(StringExtensions::MemberToPascalCase(name), expected);

    const std::array<std::string_view, 3> toMember[] = {
        {"Speed", "m_", "m_speed"}, {"m_Speed", "m_", "m_Speed"}, {"Speed", "", "speed"},  {"S", "m_", "m_s"},
        {"_Speed", "_", "_speed"},  {"--", "m_", "--"},           {"Élan", "m_", "m_élan"}};
    for (const auto& [name, prefix, expected] : toMember)
        EXPECT_EQ(StringExtensions::PascalCaseToMember(name, prefix), expected);
}

TEST_F(Util, TextIsEncodedStrictlyIntoAPooledArray) {
    ArraySegment<uint8_t> segment{StringExtensions::ToBytesNonAllocated(u"aé町😀z"), 1, 9};
    EXPECT_EQ(std::string(segment.begin(), segment.end()), "é町😀");
    segment.PoolArrayIntoShared();
    EXPECT_THAT(segment.View(), IsEmpty());
    EXPECT_THROW(StringExtensions::ToBytesNonAllocated(std::u16string(1, 0xD83D)), std::invalid_argument);
}

// A type is measured once in the life of the process, however often the test runs.
TEST_F(Util, OnlyPlainDataHasAMeasuredSize) {
    static bool s_hasRun = false;
    const bool isFirstRun = !std::exchange(s_hasRun, true);
    EXPECT_EQ(ManagedSizeOf<LoggerLevel>::Value(), 1);
    EXPECT_EQ(ManagedSizeOf<std::string>::Value(), 0);
    EXPECT_EQ(ManagedSizeOf<std::string>::Value(), 0);
    if (isFirstRun) {
        EXPECT_THAT(log->lines, ElementsAre(testing::HasSubstr("caused an exception")));
    } else {
        EXPECT_THAT(log->lines, IsEmpty());
    }
}

} // namespace
} // namespace nerivo
