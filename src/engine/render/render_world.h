// The enabled cameras, lights and renderers, and how they become the plain values of a SceneView.
#pragma once

#include <list>

#include <functional>
#include <utility>

#include "engine/base/ref.h"
#include "engine/render/flat_drawing.h"
#include "engine/render/render_texture.h"
#include "engine/render/scene_view.h"

namespace pimlet {

class Atmosphere;
class Camera;
class Light;
class LightVolume;
class Renderer;

class RenderWorld {
public:
    // A view that waits to be drawn into a texture, with copies of all that it shows.
    struct Snapshot {
        std::weak_ptr<RenderTexture> target;
        SceneView view;
        std::vector<Drawable> drawables;
    };

    static RenderWorld& Current();

    void Add(Renderer& renderer);
    void Remove(Renderer& renderer);
    void RetireScenery();

    // Valid until anything in the scene changes.
    SceneView Gather(const Camera& camera, float aspect);

    void TakeSnapshot(const Camera& camera, const std::shared_ptr<RenderTexture>& target);
    std::list<Snapshot> CollectSnapshots() { return std::exchange(m_snapshots, {}); }

    std::vector<Ref<Camera>> cameras;
    std::vector<Ref<Light>> lights;
    std::vector<Ref<LightVolume>> volumes;
    std::vector<Ref<Atmosphere>> atmospheres;
    Ref<LightVolume> chosenVolume;
    std::function<void(FlatFrame&)> flatSource;

private:
    void BuildMeshesOfNewScene();
    void GatherDrawables(SceneView& view);
    void GatherLamps(SceneView& view) const;
    void GatherAmbience(SceneView& view) const;

    std::vector<Ref<Renderer>> m_renderers;
    std::list<Snapshot> m_snapshots; // a growing vector would copy them, and a copy points into its original
    uint32_t m_firstStillId = 0;
    size_t m_retiredCount = 0;
    size_t m_addedSinceGather = 0;
};

} // namespace pimlet
