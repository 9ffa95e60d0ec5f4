// Makes the renderer's components, and the `parts:` key, known to content.
#pragma once

namespace pimlet {

class Setup;

void InstallRender(Setup& setup);

// For a run that will never draw: from now on `parts:` makes a renderer without a mesh. Colliders are not affected.
void LeaveOutMeshes();

} // namespace pimlet
