// Installs the physics without the renderer, whose key `parts` is.
#pragma once

#include "engine/content/setup.h"
#include "engine/physics/install.h"

namespace pimlet {

inline void InstallPhysicsOnly(Setup& setup) {
    InstallPhysics(setup);
    setup.Shorthand("parts", [](ObjectBuilder&, const Node&) {});
}

} // namespace pimlet
