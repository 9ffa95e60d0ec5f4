/*
 * Runs a per-frame step on the components that want it, lowest step order first. A component that
 * begins to run is enlisted as a newcomer; StartNewcomers, which Run calls first, lists it for its
 * steps and calls OnStart once. Enabling a component during a step only adds a newcomer, so the
 * list being walked does not grow.
 */
#include "engine/scene/component_steps.h"

#include <map>

#include "engine/base/process_wide.h"

namespace pimlet {
namespace {

using ListsByOrder = std::map<int, std::vector<Ref<Component>>>;

struct StepLists {
    std::vector<Ref<Component>> newcomers;
    std::map<int, ListsByOrder> byStep;
};

ProcessWide<StepLists> s_lists;

} // namespace

void ComponentSteps::Enlist(Component& component) {
    s_lists->newcomers.emplace_back(&component);
}

void ComponentSteps::StartNewcomers() {
    // OnStart may enable more components, which start in the same pass.
    for (size_t i = 0; i < s_lists->newcomers.size(); ++i) {
        Component* component = s_lists->newcomers[i].Get();
        if (!component || !component->m_running) continue;
        for (auto step : {Component::UPDATE, Component::FIXED_UPDATE, Component::LATE_UPDATE}) {
            // Wanted but not yet listed: with 5 wanted and 1 listed, only 4 passes. This keeps a
            // component that was disabled and enabled again from being listed twice.
            if (!(component->m_wantedSteps & ~component->m_listedSteps & step)) continue;
            component->m_listedSteps |= step;
            s_lists->byStep[step][component->StepOrder()].emplace_back(component);
        }
        if (!std::exchange(component->m_started, true)) component->OnStart();
    }
    s_lists->newcomers.clear();
}

void ComponentSteps::Run(Component::Step step, void (Component::*callback)()) {
    StartNewcomers();
    // A crowd's components lie scattered in memory, so each is asked for a few turns ahead: its reference's slot,
    // and then the component itself.
    constexpr size_t AHEAD = 6;
    for (auto& [order, list] : s_lists->byStep[step]) {
        size_t kept = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            if (i + 2 * AHEAD < list.size()) Tracked::Prefetch(list[i + 2 * AHEAD].TrackingId());
            if (i + AHEAD < list.size()) __builtin_prefetch(list[i + AHEAD].Get());
            const Ref<Component> entry = list[i];
            Component* component = entry.Get();
            if (!component) continue;
            if (component->m_running) (component->*callback)();
            // Checked after the callback, because a default step clears its own wanted bit there.
            // Entries that stay move forward in order.
            if (component->m_running && (component->m_wantedSteps & step)) {
                list[kept++] = entry;
            } else {
                // Clearing the bit lets a later Enlist put the component back.
                component->m_listedSteps &= ~step;
            }
        }
        list.resize(kept);
    }
}

} // namespace pimlet
