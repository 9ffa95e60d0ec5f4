// Something that takes time, written top to bottom as a coroutine and started with Component::StartRoutine.
//
//     Routine Gate::StayOpen() {
//         co_await Seconds(m_openDuration);
//         co_await Close(); // another Routine
//     }
//
// A routine outlives the call that starts it, so it takes its arguments by value and is never a capturing lambda.
#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

namespace pimlet {

struct RoutineState;

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Frame = std::coroutine_handle<promise_type>;

    struct promise_type {
        RoutineState* state = nullptr;
        Frame caller;

        Routine get_return_object() { return Routine{Frame::from_promise(*this)}; }
        std::suspend_always initial_suspend() { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { throw; }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : m_frame(std::exchange(other.m_frame, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        std::swap(m_frame, other.m_frame);
        return *this;
    }
    ~Routine() {
        if (m_frame) m_frame.destroy();
    }

    bool await_ready() const { return !m_frame; }
    void await_suspend(Frame caller);
    void await_resume() const {}

private:
    friend class RoutineRunner;

    explicit Routine(Frame frame) : m_frame(frame) {}

    Frame m_frame;
};

// What a routine waits for. Make one with the functions below.
struct [[nodiscard]] Wait {
    enum class Moment { Frame, FixedStep, EndOfFrame };

    Moment moment = Moment::Frame;
    std::function<bool()> isOver;
    bool alreadyOver = false;

    bool await_ready() const { return alreadyOver; }
    void await_suspend(Routine::Frame frame);
    void await_resume() const {}
};

// These always let at least one frame pass. RealSeconds ignores the time scale.
Wait NextFrame();
Wait Seconds(double seconds);
Wait RealSeconds(double seconds);

Wait NextFixedStep();
Wait EndOfFrame();

// Checked at once, then every frame. GCC 12 destroys twice what a lambda inside a co_await expression captures by
// value, so capture by reference: the routine's locals outlive the wait.
Wait Until(std::function<bool()> condition);

// Refers to a started routine. Awaiting it waits for that routine's end.
class RoutineHandle {
public:
    RoutineHandle() = default;

    bool IsRunning() const;

    // A routine that stops itself runs on to its next wait.
    void Stop();

    Wait operator co_await() const;

private:
    friend class RoutineRunner;

    std::weak_ptr<RoutineState> m_state;
};

} // namespace pimlet
