/*
 * Collects start-up steps by phase and passes shorthands and frame hooks straight on.
 */
#include "engine/content/setup.h"

namespace pimlet {

void Setup::Shorthand(std::string key, ObjectBuilder::Shorthand shorthand) {
    ObjectBuilder::RegisterShorthand(std::move(key), std::move(shorthand));
}

void Setup::At(StartupPhase phase, std::function<void()> step) {
    m_steps.emplace(phase, std::move(step));
}

void Setup::EachFrame(FramePhase phase, std::function<void()> hook, int order) {
    FrameLoop::Add(phase, std::move(hook), order);
}

void Setup::Run(StartupPhase phase) {
    // A multimap keeps equal keys in the order they were added, so steps of one phase run in the
    // order of registration.
    for (const auto& [stepPhase, step] : m_steps) {
        if (stepPhase == phase) step();
    }
}

} // namespace pimlet
