/*
 * Keeps one application state for the whole process and announces each replacement.
 * UseApplicationState swaps the pointer under the mutex, then raises an event with the old and the
 * new state. The focus relay listens to that event and moves its subscription across, so listeners
 * of ApplicationState::FocusChanged stay attached to one lasting event.
 */
#include "transport/util/application_state.h"

#include <atomic>
#include <cstdlib>
#include <stdexcept>

namespace nerivo {
namespace {

std::atomic<bool> s_isQuitting = false;

struct Service {
    std::mutex mutex;
    std::shared_ptr<IApplicationState> installed = std::make_shared<IdeApplicationState>();
    Event<void(IApplicationState*, IApplicationState*)> applicationStateSet;
};

// Never destroyed, so that it can still answer while the process is quitting.
Service& TheService() {
    static Service* const service = new Service;
    return *service;
}

class FocusRelay {
public:
    // The state already installed raises no event for the relay, so it is followed by hand first.
    FocusRelay() {
        Follow(nullptr, ApplicationStateService::Installed().get());
        ApplicationStateService::ApplicationStateSet().Add(std::bind_front(&FocusRelay::Follow, this));
    }

    Event<void(bool)> focusChanged;

private:
    // m_handler is an id in the event of the previous state. Removing before adding leaves a
    // single subscription even when the same state is installed twice.
    void Follow(IApplicationState* previous, IApplicationState* next) {
        if (previous) previous->FocusChanged.Remove(m_handler);
        if (next) m_handler = next->FocusChanged.Add([this](bool isFocused) { focusChanged.Raise(isFocused); });
    }

    HandlerId m_handler = 0;
};

} // namespace

IdeApplicationState::IdeApplicationState() {
    // The static registers the exit handler once, however many objects are made.
    [[maybe_unused]] static const int registered = std::atexit([] { s_isQuitting = true; });
}

bool IdeApplicationState::IsQuitting() const {
    return s_isQuitting;
}

// std::exit runs the exit handlers, so IsQuitting turns true on the way out.
void IdeApplicationState::Quit() {
    std::exit(0);
}

void ApplicationStateService::UseApplicationState(std::shared_ptr<IApplicationState> applicationState) {
    Service& service = TheService();
    // Starts as the new state; the swap leaves the old one here and keeps it alive until the
    // handlers have run.
    std::shared_ptr<IApplicationState> previous = applicationState;
    {
        std::lock_guard lock(service.mutex);
        service.installed.swap(previous);
    }
    // Raised after the lock is released, since a handler that calls Installed would otherwise
    // deadlock.
    service.applicationStateSet.Raise(previous.get(), applicationState.get());
}

std::shared_ptr<IApplicationState> ApplicationStateService::Installed() {
    Service& service = TheService();
    std::lock_guard lock(service.mutex);
    return service.installed;
}

Event<void(IApplicationState*, IApplicationState*)>& ApplicationStateService::ApplicationStateSet() {
    return TheService().applicationStateSet;
}

// The returned pointer shares ownership, so the state outlives the call made on it even if another
// thread replaces it meanwhile.
std::shared_ptr<IApplicationState> ApplicationStateService::Require() {
    auto installed = Installed();
    if (!installed) throw std::runtime_error(ApplicationStateIsNullMessage);
    return installed;
}

Event<void(bool)>& ApplicationState::FocusChanged() {
    static FocusRelay* const relay = new FocusRelay;
    return relay->focusChanged;
}

} // namespace nerivo
