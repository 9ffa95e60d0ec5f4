// State that exists once in the process and is made anew whenever the game starts, so that a test can start the game
// many times. Every mutable static is a ProcessWide<T>.
#pragma once

#include <memory>

namespace pimlet {

class ProcessState {
public:
    // Returns every ProcessWide to its starting value.
    static void ResetAll();

    ProcessState(const ProcessState&) = delete;
    ProcessState& operator=(const ProcessState&) = delete;

protected:
    constexpr ProcessState() = default;
    ~ProcessState() = default;

    void Enlist();

private:
    virtual void Reset() = 0;

    ProcessState* m_next = nullptr;
};

// The value is made at its first use, so the order in which statics are initialised does not matter.
template <class T>
class ProcessWide final : ProcessState {
public:
    constexpr ProcessWide() = default;

    T& operator*() {
        if (!m_value) {
            m_value = new T{};
            Enlist();
        }
        return *m_value;
    }
    T* operator->() { return &**this; }

private:
    void Reset() override {
        // The destructor may still reach the value through this object.
        delete m_value;
        m_value = nullptr;
    }

    T* m_value = nullptr;
};

} // namespace pimlet
