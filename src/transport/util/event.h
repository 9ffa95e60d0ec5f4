// A list of handlers that any thread may change. Raising calls the handlers as they were at that moment, oldest first.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace nerivo {

using HandlerId = uint64_t;

template <class Signature>
class Event;

template <class Result, class... Args>
class Event<Result(Args...)> {
public:
    using Handler = std::function<Result(Args...)>;

    HandlerId Add(Handler handler) {
        std::lock_guard lock(m_mutex);
        auto handlers = std::make_shared<List>(*m_handlers);
        handlers->push_back({++m_lastId, std::move(handler)});
        m_handlers = std::move(handlers);
        return m_lastId;
    }

    void Remove(HandlerId id) {
        std::lock_guard lock(m_mutex);
        auto handlers = std::make_shared<List>(*m_handlers);
        std::erase_if(*handlers, [id](const Entry& entry) { return entry.id == id; });
        m_handlers = std::move(handlers);
    }

    void Raise(Args... args) const {
        const auto handlers = Snapshot();
        for (const Entry& entry : *handlers) entry.handler(args...);
    }

    // The last handler's answer, or the given one when nobody listens.
    template <class Answer>
    Answer Ask(Answer answer, Args... args) const {
        const auto handlers = Snapshot();
        for (const Entry& entry : *handlers) answer = entry.handler(args...);
        return answer;
    }

private:
    struct Entry {
        HandlerId id;
        Handler handler;
    };
    using List = std::vector<Entry>;

    std::shared_ptr<const List> Snapshot() const {
        std::lock_guard lock(m_mutex);
        return m_handlers;
    }

    mutable std::mutex m_mutex;
    std::shared_ptr<const List> m_handlers = std::make_shared<List>();
    HandlerId m_lastId = 0;
};

} // namespace nerivo
