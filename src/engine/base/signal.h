// An event with any number of listeners. A listener may connect, disconnect, fire the signal again or destroy it
// while it is firing; one connected meanwhile is first called by the next firing.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/ref.h"

namespace pimlet {

// The part of a signal that does not depend on its arguments.
class SignalBase {
public:
    SignalBase() = default;
    SignalBase(const SignalBase&) = delete;
    SignalBase& operator=(const SignalBase&) = delete;
    ~SignalBase() { Clear(); }

    // Removes every listener that belongs to the owner.
    void Disconnect(const Tracked* owner);
    void Clear();
    bool HasListeners() const;

protected:
    using Call = std::function<void(void* arguments)>;

    void Add(const Tracked* owner, Call call);
    void Fire(void* arguments) const;

private:
    struct Listener;
    struct Listeners;

    std::shared_ptr<Listeners> m_listeners;
};

template <class... Args>
class Signal : public SignalBase {
public:
    // The listener stays until its owner is destroyed or disconnected. With a null owner it stays until Clear.
    template <std::invocable<Args&...> Function>
    void Connect(const Tracked* owner, Function listener) {
        Add(owner, [listener = std::move(listener)](void* arguments) mutable {
            std::apply(listener, *static_cast<std::tuple<Args&...>*>(arguments));
        });
    }

    template <class Owner, class Method>
    requires std::is_member_function_pointer_v<Method>
    void Connect(Owner* owner, Method method) {
        Connect(owner, [owner, method](Args&... args) { (owner->*method)(args...); });
    }

    void operator()(Args... args) const {
        std::tuple<Args&...> arguments{args...};
        Fire(&arguments);
    }
};

} // namespace pimlet
