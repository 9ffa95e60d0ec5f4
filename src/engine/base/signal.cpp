/*
 * Calls the live listeners in the order they were added, through a list that Fire shares with the
 * signal. Removal only marks a listener, and Sweep erases the marked ones once no firing is under
 * way.
 */
#include "engine/base/signal.h"

#include <algorithm>

namespace pimlet {

struct SignalBase::Listener {
    Tracked::Id owner;
    Call call;
    bool removed = false;

    // An empty id means that there is no owner whose end could silence the listener.
    bool IsLive() const { return !removed && (owner == Tracked::Id{} || Tracked::Find(owner)); }
};

struct SignalBase::Listeners {
    std::vector<std::unique_ptr<Listener>> all;
    int firings = 0;

    void Sweep() {
        if (firings == 0) std::erase_if(all, [](const auto& listener) { return !listener->IsLive(); });
    }
};

void SignalBase::Add(const Tracked* owner, Call call) {
    if (!m_listeners) m_listeners = std::make_shared<Listeners>();
    auto& all = m_listeners->all;
    // Sweeping just before the vector would grow lets dead listeners make room for new ones.
    if (all.size() == all.capacity()) m_listeners->Sweep();
    all.push_back(std::make_unique<Listener>(Listener{owner ? owner->TrackingId() : Tracked::Id{}, std::move(call)}));
}

void SignalBase::Disconnect(const Tracked* owner) {
    if (!m_listeners || !owner) return;
    for (auto& listener : m_listeners->all) listener->removed |= listener->owner == owner->TrackingId();
    m_listeners->Sweep();
}

void SignalBase::Clear() {
    if (!m_listeners) return;
    // A firing under way holds the list too, so the marks are what stop it from calling the rest.
    for (auto& listener : m_listeners->all) listener->removed = true;
    m_listeners.reset();
}

bool SignalBase::HasListeners() const {
    return m_listeners && std::ranges::any_of(m_listeners->all, &Listener::IsLive);
}

void SignalBase::Fire(void* arguments) const {
    // The copy keeps the list alive should a listener destroy the signal.
    const auto listeners = m_listeners;
    if (!listeners) return;
    ++listeners->firings;
    // The count is taken once, so listeners added during this firing wait for the next.
    for (size_t i = 0, count = listeners->all.size(); i < count; ++i) {
        if (Listener& listener = *listeners->all[i]; listener.IsLive()) listener.call(arguments);
    }
    --listeners->firings;
    listeners->Sweep();
}

} // namespace pimlet
