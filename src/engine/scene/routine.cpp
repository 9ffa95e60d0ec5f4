/*
 * Drives coroutines from a shared list of states. Adopt registers a routine, Begin runs it to its
 * first wait, and ResumeDue, called at set moments of the frame, resumes those whose wait is over.
 * Awaiting only records in the state what comes next; the loop in Resume then acts on it.
 */
#include "engine/scene/routine.h"

#include <vector>

#include "engine/base/clock.h"
#include "engine/base/process_wide.h"
#include "engine/scene/routine_runner.h"

namespace pimlet {

// Owns the outermost coroutine frame. A nested routine awaited as a temporary lives in its
// caller's frame, so destroying the outermost frame takes it along.
struct RoutineState {
    Routine outermost;
    Routine::Frame current;
    Wait wait;
    bool waiting = false;
    bool executing = false;
    bool stopped = false;

    void Resume() {
        waiting = false;
        executing = true;
        // Each turn runs one frame until it waits, awaits another routine, or returns to the one that awaited it.
        while (current && !waiting && !stopped) {
            // Copied because an await inside resume() may point current at a nested frame. The
            // outermost frame has no caller, so its end leaves current null.
            const Routine::Frame frame = current;
            frame.resume();
            if (frame.done()) current = frame.promise().caller;
        }
        executing = false;
        if (!current || stopped) Stop();
    }

    void Stop() {
        stopped = true;
        // A running frame cannot be destroyed under itself; Resume calls Stop again once the frame
        // has suspended.
        if (executing) return;
        wait = {};
        // Moving it out first means a Stop made by a destructor in the frame finds nothing left to
        // destroy.
        const Routine ended = std::move(outermost);
    }
};

namespace {

// Durations are floats and frame times sums of doubles, so "exactly then" must not become "a frame later".
constexpr double TIME_TOLERANCE = 1e-6;

ProcessWide<std::vector<std::shared_ptr<RoutineState>>> s_routines;

Wait UntilTime(double (*now)(), double seconds) {
    // Seconds(0.5) made at time 2 ends at 2.499999, and never within the frame that made it.
    return {.isOver = [now, end = now() + seconds - TIME_TOLERANCE, frame = Clock::FrameCount()] {
        return Clock::FrameCount() > frame && now() >= end;
    }};
}

} // namespace

void Routine::await_suspend(Frame caller) {
    m_frame.promise().state = caller.promise().state;
    m_frame.promise().caller = caller;
    caller.promise().state->current = m_frame;
}

void Wait::await_suspend(Routine::Frame frame) {
    RoutineState& state = *frame.promise().state;
    state.wait = std::move(*this);
    state.waiting = true;
}

Wait NextFrame() {
    return UntilTime(&Clock::UnscaledTime, 0);
}
Wait Seconds(double seconds) {
    return UntilTime(&Clock::Time, seconds);
}
Wait RealSeconds(double seconds) {
    return UntilTime(&Clock::UnscaledTime, seconds);
}
Wait NextFixedStep() {
    return {.moment = Wait::Moment::FixedStep};
}
Wait EndOfFrame() {
    return {.moment = Wait::Moment::EndOfFrame};
}

Wait Until(std::function<bool()> condition) {
    // Must precede the move below, which would leave no condition to call.
    const bool alreadyOver = condition();
    return {.isOver = std::move(condition), .alreadyOver = alreadyOver};
}

bool RoutineHandle::IsRunning() const {
    const auto state = m_state.lock();
    return state && !state->stopped;
}

void RoutineHandle::Stop() {
    if (const auto state = m_state.lock()) state->Stop();
}

Wait RoutineHandle::operator co_await() const {
    return Until([handle = *this] { return !handle.IsRunning(); });
}

RoutineHandle RoutineRunner::Adopt(Routine routine) {
    const auto& state = s_routines->emplace_back(std::make_shared<RoutineState>());
    // The frame stays suspended at its start until Begin. An empty routine has no frame, and Begin
    // just ends it.
    state->current = routine.m_frame;
    if (routine.m_frame) routine.m_frame.promise().state = state.get();
    state->outermost = std::move(routine);

    RoutineHandle handle;
    handle.m_state = state;
    return handle;
}

void RoutineRunner::Begin(const RoutineHandle& handle) {
    handle.m_state.lock()->Resume();
}

void RoutineRunner::ResumeDue(Wait::Moment moment) {
    // The count is taken beforehand, so routines started meanwhile wait for a later call. Indexing
    // survives the list growing, and stopped states are erased only after the loop.
    for (size_t i = 0, count = s_routines->size(); i < count; ++i) {
        RoutineState& state = *(*s_routines)[i];
        if (state.stopped || state.wait.moment != moment) continue;
        if (!state.wait.isOver || state.wait.isOver()) state.Resume();
    }
    std::erase_if(*s_routines, [](const auto& state) { return state->stopped; });
}

} // namespace pimlet
