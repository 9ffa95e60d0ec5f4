// Registers the canvas's components, object keys and frame steps.
#pragma once

namespace pimlet {

class Setup;

void InstallCanvas(Setup& setup);

} // namespace pimlet
