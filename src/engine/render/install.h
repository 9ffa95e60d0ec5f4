// Makes the renderer's components, and the `parts:` key, known to content.
#pragma once

namespace pimlet {

class Setup;

void InstallRender(Setup& setup);

} // namespace pimlet
