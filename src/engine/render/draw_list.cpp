#include "engine/render/draw_list.h"

#include <tuple>

#include "engine/render/frustum.h"

namespace pimlet {
namespace {

struct DetailReach {
    float near;
    float mid;
    float radii; // a thing is dropped at this many times its radius
};

constexpr DetailReach DETAIL_REACH[] = {{6, 18, 36}, {18, 45, 80}, {30, 75, 170}};

// Players look for what moves, so it stays in sight for longer than scenery of its size.
constexpr float MOVING_RADII = 130;
constexpr float FINE_SCENERY_SHADOW_REACH = 70;
constexpr float FINE_MOVING_SHADOW_REACH = 10;

float DistanceTo(const Drawable& drawable, Vec3 eye) {
    return glm::distance(eye, drawable.bounds.ClosestPoint(eye));
}

float DrawDistance(const Drawable& drawable, const DetailReach& reach) {
    if (drawable.drawDistance > 0) return drawable.drawDistance;
    return reach.mid + glm::length(drawable.bounds.Extents()) * (drawable.stillId ? reach.radii : MOVING_RADII);
}

bool IsInView(const Drawable& drawable, const SceneView& view, const Frustum& frustum) {
    return (view.layerMask >> drawable.layer & 1) && frustum.Touches(drawable.bounds);
}

void AddSections(DrawList& list, const Drawable& drawable, Detail detail, float distance) {
    if (drawable.materials.empty()) return;
    if (!drawable.mesh->Recipe()) detail = Detail::Near;
    const bool mirrored = glm::determinant(Mat3{drawable.toWorld}) < 0;
    for (int section = 0; section < drawable.mesh->SectionCount(); ++section) {
        const Material* material = drawable.materials[std::min<size_t>(section, drawable.materials.size() - 1)].get();
        if (!material || drawable.mesh->Data(section, detail).IsEmpty()) continue;
        const bool merged = drawable.stillId && material->merges && material->blend == BlendMode::Opaque;
        list.push_back({&drawable, material, section, detail, distance, merged, mirrored && !merged});
    }
}

auto BatchKey(const DrawItem& item) {
    const Drawable& drawable = *item.drawable;
    const auto address = [](const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); };
    if (item.merged) return std::tuple(true, address(item.material), uintptr_t{0}, 0, Detail::Near, 0, uintptr_t{0});
    const int variant = item.mirrored + 2 * drawable.bones.empty();
    return std::tuple(false, address(item.material), address(drawable.mesh.get()), item.section, item.detail, variant,
                      address(drawable.overrides.IsEmpty() ? nullptr : &drawable));
}

// Opaque things go from near to far within a batch, so that hidden pixels are never shaded.
void Sort(DrawList& list) {
    std::ranges::stable_sort(list, [](const DrawItem& a, const DrawItem& b) {
        if (a.material->queue != b.material->queue) return a.material->queue < b.material->queue;
        if (a.material->queue > SKY_QUEUE) return a.distance > b.distance;
        return std::pair(BatchKey(a), a.distance) < std::pair(BatchKey(b), b.distance);
    });
}

} // namespace

DrawList ListVisible(const SceneView& view, RenderQuality quality) {
    const Frustum frustum(view.ViewProjection());
    const DetailReach& reach = DETAIL_REACH[static_cast<int>(quality)];
    DrawList list;
    for (const Drawable* drawable : view.drawables) {
        if (drawable->shadows == ShadowMode::ShadowsOnly || !IsInView(*drawable, view, frustum)) continue;
        const float distance = DistanceTo(*drawable, view.eye);
        if (distance > DrawDistance(*drawable, reach)) continue;
        const float apparent = distance / drawable->detailReach;
        const Detail detail = apparent < reach.near ? Detail::Near : apparent < reach.mid ? Detail::Mid : Detail::Far;
        AddSections(list, *drawable, detail, distance);
    }
    Sort(list);
    return list;
}

DrawList ListCasters(const SceneView& view, const Mat4& lightViewProjection, Casters casters) {
    const Frustum frustum(lightViewProjection);
    const float fineReach = casters == Casters::Scenery ? FINE_SCENERY_SHADOW_REACH : FINE_MOVING_SHADOW_REACH;
    DrawList list;
    for (const Drawable* drawable : view.drawables) {
        if (drawable->shadows == ShadowMode::Off || casters == (drawable->stillId ? Casters::Moving : Casters::Scenery)) continue;
        if (!IsInView(*drawable, view, frustum)) continue;
        const float distance = DistanceTo(*drawable, view.eye);
        if (drawable->drawDistance > 0 && distance > drawable->drawDistance + fineReach) continue;
        AddSections(list, *drawable, distance < fineReach * drawable->detailReach ? Detail::Mid : Detail::Far,
                    distance);
    }
    std::erase_if(list, [](const DrawItem& item) {
        return item.material->blend != BlendMode::Opaque || !item.material->castsShadows;
    });
    Sort(list);
    return list;
}

bool CanBatch(const DrawItem& a, const DrawItem& b) {
    return BatchKey(a) == BatchKey(b);
}

} // namespace pimlet
