// Registers the colliders, bodies and characters, and gives the physics its place in the frame.
#pragma once

namespace pimlet {

class Setup;

void InstallPhysics(Setup& setup);

} // namespace pimlet
