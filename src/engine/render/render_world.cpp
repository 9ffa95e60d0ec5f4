/*
 * Keeps the list of renderers and gathers from it what a camera needs for one picture. Gather
 * fills a view with ambience, then lamps, then drawables, whose pointers lead into the renderers
 * themselves. TakeSnapshot copies those drawables so that its view no longer depends on the
 * renderers. Scenery is tracked by rising still ids and a version number that goes up whenever the
 * set of scenery changes.
 */
#include "engine/render/render_world.h"

#include <atomic>
#include <future>
#include <set>
#include <thread>

#include "engine/base/application.h"
#include "engine/base/process_wide.h"
#include "engine/render/atmosphere.h"
#include "engine/render/camera.h"
#include "engine/render/frustum.h"
#include "engine/render/light.h"
#include "engine/render/light_volume.h"
#include "engine/render/renderer.h"

namespace pimlet {
namespace {

// Once this many pieces of scenery have gone, it is worth merging the rest afresh to get their memory back.
constexpr size_t RETIRED_BEFORE_REMERGE = 1000;
constexpr size_t RENDERERS_OF_A_SCENE = 1000;
constexpr float LAMP_REACH = 60;

ProcessWide<RenderWorld> s_world;

// These only ever grow, even over a restart of the game, because the graphics that remember them may outlive it.
uint32_t s_nextStillId = 1;
uint64_t s_sceneryVersion = 0;

// Recipes share nothing, so every core can build some.
void BuildSideBySide(const std::vector<const ShapeRecipe*>& recipes) {
    std::atomic<size_t> next = 0;
    const auto build = [&] {
        // The atomic counter hands each index to exactly one thread, and a thread that finishes
        // early simply takes the next.
        for (size_t i = next++; i < recipes.size(); i = next++) {
            for (Detail detail : {Detail::Near, Detail::Mid, Detail::Far}) recipes[i]->Meshes(detail);
        }
    };
    std::vector<std::future<void>> helpers;
    // Counts from 1 because the calling thread builds too. Where the number of cores is unknown it
    // reads as 0, and the caller does all the work.
    for (unsigned i = 1; i < std::thread::hardware_concurrency(); ++i) {
        helpers.push_back(std::async(std::launch::async, build));
    }
    build();
    // Waits for each helper, since they use this function's locals, and passes on an exception
    // thrown in one.
    for (std::future<void>& helper : helpers) helper.get();
}

} // namespace

RenderWorld& RenderWorld::Current() {
    return *s_world;
}

void SetFlatSource(std::function<void(FlatFrame&)> source) {
    RenderWorld::Current().flatSource = std::move(source);
}

void RenderWorld::Add(Renderer& renderer) {
    renderer.m_listIndex = m_renderers.size();
    m_renderers.emplace_back(&renderer);
    ++m_addedSinceGather;
}

void RenderWorld::Remove(Renderer& renderer) {
    // The last renderer moves into the gap, so removal takes the same time however long the list
    // is. Its index must change with it, or its own removal would hit the wrong slot. List order
    // is not kept.
    m_renderers.back()->m_listIndex = renderer.m_listIndex;
    m_renderers[renderer.m_listIndex] = m_renderers.back();
    m_renderers.pop_back();
}

void RenderWorld::RetireScenery() {
    ++s_sceneryVersion;
    ++m_retiredCount;
}

// Left to themselves, they would be built one by one during the scene's first picture.
void RenderWorld::BuildMeshesOfNewScene() {
    // The count starts again at each gathering, so only 1000 or more renderers added between two
    // gatherings set off the parallel build.
    if (std::exchange(m_addedSinceGather, 0) < RENDERERS_OF_A_SCENE) return;
    // A set, because many renderers can share a recipe and no two threads should build the same
    // one.
    std::set<const ShapeRecipe*> recipes;
    for (const Ref<Renderer>& renderer : m_renderers) {
        if (const MeshPtr& mesh = renderer->m_drawable.mesh; mesh && mesh->Recipe())
            recipes.insert(mesh->Recipe().get());
    }
    BuildSideBySide({recipes.begin(), recipes.end()});
}

void RenderWorld::GatherDrawables(SceneView& view) {
    BuildMeshesOfNewScene();
    if (m_firstStillId == 0 || m_retiredCount > RETIRED_BEFORE_REMERGE) {
        // Raising the first valid id makes every older one stale at once. If ids 2 and 3 are in
        // use and the next is 4, the first becomes 4, and the loop below gives those renderers 5
        // and 6.
        m_firstStillId = s_nextStillId++;
        m_retiredCount = 0;
        ++s_sceneryVersion;
    }
    view.drawables.reserve(m_renderers.size());
    for (const Ref<Renderer>& reference : m_renderers) {
        Renderer& renderer = *reference;
        const Layer layer = renderer.Object().GetLayer();
        // A renderer skipped here gets no still id, so scenery joins the merge only once it is
        // first prepared for drawing.
        if (renderer.m_drawingOff || !LayerMask{view.layerMask}.Has(layer) || !renderer.PrepareToDraw(view)) continue;
        Drawable& drawable = renderer.m_drawable;
        drawable.layer = layer.index;
        const bool isScenery = renderer.m_mayBeScenery && !renderer.m_hasChanged && renderer.Object().IsStatic();
        if (isScenery && drawable.stillId < m_firstStillId) {
            drawable.stillId = s_nextStillId++;
            ++s_sceneryVersion;
        }
        view.drawables.push_back(&drawable);
    }
    view.firstStillId = m_firstStillId;
    // Read after the loop, which may have raised it.
    view.sceneryVersion = s_sceneryVersion;
}

void RenderWorld::GatherLamps(SceneView& view) const {
    const Frustum frustum(view.ViewProjection());
    const auto gap = [&](const LampLight& lamp) {
        // How far the eye is from the edge of the lamp's light. A lamp 80 away with a range of 30
        // has a gap of 50 and is taken; at 100 away it has 70 and is not. A range of 0 counts as
        // reaching everywhere, and its gap of -60 always passes.
        return lamp.range > 0 ? glm::distance(lamp.position, view.eye) - lamp.range : -LAMP_REACH;
    };
    for (const Ref<Light>& light : lights) {
        const LampLight lamp = light->ToLamp();
        const bool reachesView =
            lamp.range == 0 || frustum.Touches(Bounds::Around(lamp.position, Vec3{2 * lamp.range}));
        if ((light->layers.bits & view.layerMask) && reachesView && gap(lamp) < LAMP_REACH) view.lamps.push_back(lamp);
    }
    // Nearest light first. Being stable, the sort keeps lamps with equal gaps in the same order
    // from frame to frame.
    std::ranges::stable_sort(view.lamps, {}, gap);
}

void RenderWorld::GatherAmbience(SceneView& view) const {
    for (const Ref<Atmosphere>& atmosphere : atmospheres) {
        if (!atmosphere->Covers(view.eye)) continue;
        view.weather = atmosphere->weather;
        // A local atmosphere that covers the eye ends the search. Among the others, a later one
        // replaces an earlier one.
        if (atmosphere->IsLocal()) break;
    }

    // A chosen volume wins wherever the eye is; otherwise the one whose box is nearest to the eye
    // is used.
    Ref<LightVolume> volume = chosenVolume;
    if (!volume && !volumes.empty()) {
        volume = std::ranges::min(volumes, {}, [&](const Ref<LightVolume>& candidate) {
            return DistanceSq(candidate->WorldBounds().ClosestPoint(view.eye), view.eye);
        });
    }
    if (volume) view.ambientBox = volume->ToAmbientBox();
}

SceneView RenderWorld::Gather(const Camera& camera, float aspect) {
    SceneView view{
        .view = camera.ViewMatrix(),
        .projection = camera.Projection(aspect),
        .eye = camera.Object().Position(),
        .forward = camera.Object().Forward(),
        .layerMask = camera.Layers().bits,
        .time = static_cast<float>(Clock::Time()),
        .background = camera.Background(),
        .flatAmbient = camera.FlatAmbient(),
    };
    GatherAmbience(view);
    GatherLamps(view);
    GatherDrawables(view);
    return view;
}

void RenderWorld::TakeSnapshot(const Camera& camera, const std::shared_ptr<RenderTexture>& target) {
    if (Application::IsHeadless()) return;
    // Leaves at most one snapshot for each target and drops those whose target is gone.
    std::erase_if(m_snapshots,
                  [&](const Snapshot& old) { return old.target.expired() || old.target.lock() == target; });

    Snapshot snapshot{target, Gather(camera, static_cast<float>(target->Width()) / target->Height())};
    // The view is about to point into this vector, so it must not grow and move its elements.
    // Reserving the full size first ensures that.
    snapshot.drawables.reserve(snapshot.view.drawables.size());
    for (const Drawable*& drawable : snapshot.view.drawables) drawable = &snapshot.drawables.emplace_back(*drawable);
    // Moved and not copied: a moved vector keeps its elements where they are, so the view's
    // pointers still hold.
    m_snapshots.push_back(std::move(snapshot));
}

} // namespace pimlet
