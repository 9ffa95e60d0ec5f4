// The lists of components that take each per-frame step. Only the frame loop runs them.
#pragma once

#include "engine/scene/component.h"

namespace pimlet {

class ComponentSteps {
public:
    // Puts a component that has just been enabled on its lists, before the next step begins.
    static void Enlist(Component& component);

    static void StartNewcomers();
    static void Update() { Run(Component::UPDATE, &Component::OnUpdate); }
    static void FixedUpdate() { Run(Component::FIXED_UPDATE, &Component::OnFixedUpdate); }
    static void LateUpdate() { Run(Component::LATE_UPDATE, &Component::OnLateUpdate); }

private:
    static void Run(Component::Step step, void (Component::*callback)());
};

} // namespace pimlet
