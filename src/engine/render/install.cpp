/*
 * Registers the render components and the shorthand with the content setup. The flag set by
 * LeaveOutMeshes is read whenever a `parts` key is applied, so objects built earlier keep their
 * meshes.
 */
#include "engine/render/install.h"

#include "engine/base/process_wide.h"
#include "engine/content/fields.h"
#include "engine/content/setup.h"
#include "engine/render/atmosphere.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/light_volume.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/trail.h"

namespace pimlet {
namespace {

ProcessWide<bool> s_meshesLeftOut;

void AddMeshRenderer(ObjectBuilder& builder, const Node& parts) {
    // When meshes are left out, the node is not even converted, which saves building them.
    builder.Object().Add<MeshRenderer>().SetMesh(*s_meshesLeftOut ? nullptr : parts.As<MeshPtr>());
}

} // namespace

void LeaveOutMeshes() {
    *s_meshesLeftOut = true;
}

void InstallRender(Setup& setup) {
    setup.Components<Atmosphere, Camera, Light, LightVolume, MeshRenderer, ParticleEmitter, Trail>();
    setup.Shorthand("parts", &AddMeshRenderer);
}

} // namespace pimlet
