/*
 * Moves a component through creation, enabling and disabling, and looks after its routines.
 * FollowActivation creates a whole group before RefreshRunning enables any of it. RefreshRunning
 * compares the wanted state with m_running, so OnEnable and OnDisable are called only when it
 * changes.
 */
#include "engine/scene/component.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "engine/scene/component_steps.h"
#include "engine/scene/routine_runner.h"
#include "engine/scene/scene.h"

namespace pimlet {

std::string TypeName(const std::type_info& type) {
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr);
    const std::string name = demangled ? demangled : type.name();
    std::free(demangled);
    // Without a colon, rfind gives npos, and adding 1 wraps to 0, which keeps the whole name.
    return name.substr(name.rfind(':') + 1);
}

void Component::SetEnabled(bool enabled) {
    m_enabled = enabled;
    RefreshRunning();
}

void Component::Destroy() {
    Scene::DestroyLater(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!m_object->IsActive()) {
        Log::Warning("[Engine] {} cannot start a routine while {} is inactive", TypeName(typeid(*this)),
                     m_object->Path());
        return {};
    }
    std::erase_if(m_routines, [](const RoutineHandle& handle) { return !handle.IsRunning(); });
    // The handle is a copy, since the routine's first stretch may start another one and so move
    // the list's elements.
    RoutineHandle handle = m_routines.emplace_back(RoutineRunner::Adopt(std::move(routine)));
    RoutineRunner::Begin(handle);
    return handle;
}

void Component::StopAllRoutines() {
    // The list is emptied first, so whatever a stopping routine sets off cannot disturb the loop.
    for (RoutineHandle& handle : std::exchange(m_routines, {})) handle.Stop();
}

// A callback may activate or deactivate anything, so each component's state is looked at afresh when its turn comes.
void Component::FollowActivation(std::vector<Component*> components) {
    auto order = [](const Component* component) { return component->StepOrder(); };
    if (!std::ranges::is_sorted(components, {}, order)) std::ranges::stable_sort(components, {}, order);

    for (Component* component : components) {
        if (!component->m_object->IsActive()) {
            // Routines end here rather than in RefreshRunning, which also runs when a component is
            // merely disabled.
            component->StopAllRoutines();
        } else if (!component->m_ended && !std::exchange(component->m_created, true)) {
            component->OnCreate();
        }
    }
    for (Component* component : components) component->RefreshRunning();
}

void Component::RefreshRunning() {
    const bool running = m_created && !m_ended && m_enabled && m_object->IsActive();
    // The new state is stored before the callback, so a nested call from within it sees no change
    // and does not repeat it.
    if (std::exchange(m_running, running) == running) return;
    if (running) {
        ComponentSteps::Enlist(*this);
        OnEnable();
    } else {
        OnDisable();
    }
}

} // namespace pimlet
