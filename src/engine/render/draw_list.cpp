/*
 * Turns a view's drawables into sorted lists of sections for the camera or for a light. For the
 * camera, it first collects what is in sight, then shrinks the detail distances until the
 * triangles fit the budget, and finally adds sections at the detail that results. Shadow lists
 * skip the budget and take their detail from the distance to the camera. Both end in the same
 * sort, whose key also decides what may be batched. The lists hold plain pointers, so the
 * drawables and materials must outlive them.
 */
#include "engine/render/draw_list.h"

#include <algorithm>
#include <array>
#include <optional>
#include <tuple>

#include "engine/render/frustum.h"

namespace pimlet {
namespace {

struct DetailReach {
    float near;
    float mid;
    float radii; // a thing is dropped at this many times its radius

    DetailReach operator*(float share) const { return {near * share, mid * share, radii * share}; }
};

// It has all that choosing its detail takes, because a busy view asks many times.
struct Candidate {
    // Triangle counts are filled in from the finest detail that full reach allows; finer entries
    // stay 0 and are not asked for, as reach only shrinks.
    const Drawable* drawable;
    float distance;
    float radius;
    bool isScenery;
    float drawDistance;
    std::array<int, DETAIL_LEVELS> triangles{};
};

// By quality.
constexpr DetailReach DETAIL_REACH[] = {{8, 22, 45}, {20, 50, 100}, {32, 80, 180}};
constexpr int TRIANGLE_BUDGETS[] = {50'000, 150'000, 400'000};

// Canvases always get this much, so that a chat line does not change the detail of the town.
constexpr int CANVAS_TRIANGLES = 5'000;
constexpr int SCREEN_PASS_TRIANGLES = 32;
// The search for an affordable reach goes no lower than this share, even if the view is still over
// budget.
constexpr float LEAST_REACH = 0.05f;

// However busy the view, the houses across a square stay, or their signs would hang in the air.
constexpr float BUILDING_RADIUS = 4, BUILDING_REACH = 64;

// Players look for what moves, so it stays in sight for longer than scenery of its size.
constexpr float MOVING_RADII = 130;
constexpr float FINE_SCENERY_SHADOW_REACH = 70;
constexpr float FINE_MOVING_SHADOW_REACH = 10;

float DistanceTo(const Drawable& drawable, Vec3 eye) {
    return glm::distance(eye, drawable.bounds.ClosestPoint(eye));
}

// Gives no detail when the thing is too far to draw. A drawDistance above 0 replaces the limit by
// size. With a reach of {20, 50, 100}, scenery of radius 0.5 is dropped beyond 50 + 0.5 * 100 =
// 100, and a moving thing of that size beyond 115. MOVING_RADII and BUILDING_REACH do not shrink
// with the reach.
std::optional<Detail> DetailOf(const Candidate& candidate, const DetailReach& reach) {
    const float bySize = reach.mid + candidate.radius * (candidate.isScenery ? reach.radii : MOVING_RADII);
    const float least = candidate.radius > BUILDING_RADIUS ? BUILDING_REACH : 0;
    if (candidate.distance > (candidate.drawDistance > 0 ? candidate.drawDistance : std::max(bySize, least))) {
        return std::nullopt;
    }
    return candidate.distance < reach.near ? Detail::Near : candidate.distance < reach.mid ? Detail::Mid : Detail::Far;
}

// In a view that is too busy, detail draws in towards the camera just as far as it must.
DetailReach AffordableReach(const std::vector<Candidate>& candidates, const DetailReach& full, int budget) {
    const auto fits = [&](float share) {
        int triangles = 0;
        for (const Candidate& candidate : candidates) {
            if (const auto detail = DetailOf(candidate, full * share))
                triangles += candidate.triangles[static_cast<int>(*detail)];
        }
        return triangles <= budget;
    };
    if (fits(1)) return full;
    // Halves the range seven times, to within 0.95 / 128 of the limit. The first try is 0.525; if
    // that fits, the next is 0.7625. `low` is the last share that fitted, or LEAST_REACH if none
    // did, which is also where a negative budget ends.
    float low = LEAST_REACH, high = 1;
    for (int step = 0; step < 7; ++step) {
        const float middle = (low + high) / 2;
        (fits(middle) ? low : high) = middle;
    }
    return full * low;
}

bool IsInView(const Drawable& drawable, const SceneView& view, const Frustum& frustum) {
    return (view.layerMask >> drawable.layer & 1) && frustum.Touches(drawable.bounds);
}

void AddSections(DrawList& list, const Drawable& drawable, Detail detail, float distance) {
    if (drawable.materials.empty()) return;
    // A mesh without a recipe is drawn from its Near data at any distance.
    if (!drawable.mesh->Recipe()) detail = Detail::Near;
    for (int section = 0; section < drawable.mesh->SectionCount(); ++section) {
        // When there are fewer materials than sections, the last one serves the rest.
        const Material* material = drawable.materials[std::min<size_t>(section, drawable.materials.size() - 1)].get();
        if (!material || drawable.mesh->Data(section, detail).IsEmpty()) continue;
        const bool merged = drawable.stillId && material->merges && material->blend == BlendMode::Opaque;
        // A negative determinant means that the transform flips the winding of the triangles.
        // Merged sections leave this out, so that it cannot split their batch.
        const bool mirrored = !merged && glm::determinant(Mat3{drawable.toWorld}) < 0;
        list.push_back({&drawable, material, section, detail, distance, merged, mirrored});
    }
}

auto BatchKey(const DrawItem& item) {
    const Drawable& drawable = *item.drawable;
    const auto address = [](const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); };
    // Merged sections share a batch whenever the material is the same, whatever their mesh,
    // section or detail. The other places are filled with constants so that both tuples have one
    // type and compare equal.
    if (item.merged) return std::tuple(true, address(item.material), uintptr_t{0}, 0, Detail::Near, 0, uintptr_t{0});
    // From 0 to 3, which keeps mirrored from unmirrored and boned from boneless.
    const int variant = item.mirrored + 2 * drawable.bones.empty();
    // A drawable with overrides puts its own address in the key, so it never shares a batch with
    // another drawable.
    return std::tuple(false, address(item.material), address(drawable.mesh.get()), item.section, item.detail, variant,
                      address(drawable.overrides.IsEmpty() ? nullptr : &drawable));
}

// Opaque things go from near to far within a batch, so that hidden pixels are never shaded.
void Sort(DrawList& list) {
    std::ranges::stable_sort(list, [](const DrawItem& a, const DrawItem& b) {
        if (a.material->queue != b.material->queue) return a.material->queue < b.material->queue;
        // Blended things must go from far to near to mix correctly, so here distance outranks
        // batching. The queues are equal by now, so testing one is enough.
        if (a.material->queue > SKY_QUEUE) return a.distance > b.distance;
        return std::pair(BatchKey(a), a.distance) < std::pair(BatchKey(b), b.distance);
    });
}

} // namespace

DrawList ListVisible(const SceneView& view, RenderQuality quality, int trianglesSpent, int canvasTriangles) {
    const Frustum frustum(view.ViewProjection());
    const int level = static_cast<int>(quality);
    std::vector<Candidate> candidates;
    for (const Drawable* drawable : view.drawables) {
        if (drawable->shadows == ShadowMode::ShadowsOnly || !IsInView(*drawable, view, frustum)) continue;
        Candidate candidate{drawable, DistanceTo(*drawable, view.eye), glm::length(drawable->bounds.Extents()),
                            drawable->stillId != 0, drawable->drawDistance};
        // What is out of reach at full detail stays out at any smaller share, so it can be left
        // out for good.
        const auto finest = DetailOf(candidate, DETAIL_REACH[level]);
        if (!finest) continue;
        for (int detail = static_cast<int>(*finest); detail < DETAIL_LEVELS; ++detail) {
            candidate.triangles[detail] = drawable->mesh->TriangleCount(static_cast<Detail>(detail));
        }
        candidates.push_back(candidate);
    }

    // With 20,000 triangles spent and 1,000 on canvases, 25,000 are reserved. Canvases count for
    // more than the fixed allowance once they pass 4,968, as 32 are kept for screen passes.
    const int reserved = trianglesSpent + std::max(canvasTriangles + SCREEN_PASS_TRIANGLES, CANVAS_TRIANGLES);
    const DetailReach reach = AffordableReach(candidates, DETAIL_REACH[level], TRIANGLE_BUDGETS[level] - reserved);
    DrawList list;
    for (const Candidate& candidate : candidates) {
        if (const auto detail = DetailOf(candidate, reach))
            AddSections(list, *candidate.drawable, *detail, candidate.distance);
    }
    Sort(list);
    return list;
}

DrawList ListCasters(const SceneView& view, const Mat4& lightViewProjection, Casters casters) {
    const Frustum frustum(lightViewProjection);
    const float fineReach = casters == Casters::Scenery ? FINE_SCENERY_SHADOW_REACH : FINE_MOVING_SHADOW_REACH;
    DrawList list;
    for (const Drawable* drawable : view.drawables) {
        // Casters::All equals neither side of this choice, so it lets both kinds through.
        if (drawable->shadows == ShadowMode::Off || casters == (drawable->stillId ? Casters::Moving : Casters::Scenery))
            continue;
        if (!IsInView(*drawable, view, frustum)) continue;
        const float distance = DistanceTo(*drawable, view.eye);
        // A shadow may outlast its caster by the fine reach. Scenery with a drawDistance of 40
        // still casts up to 110 from the eye in a Scenery list, but up to 50 in an All list.
        if (drawable->drawDistance > 0 && distance > drawable->drawDistance + fineReach) continue;
        AddSections(list, *drawable, distance < fineReach * drawable->detailReach ? Detail::Mid : Detail::Far,
                    distance);
    }
    // Tested for each section, because one drawable can mix solid, blended and shadowless
    // materials.
    std::erase_if(list, [](const DrawItem& item) {
        return item.material->blend != BlendMode::Opaque || !item.material->castsShadows;
    });
    Sort(list);
    return list;
}

// Uses the key that Sort groups by, so opaque sections that can share a call already stand side by
// side.
bool CanBatch(const DrawItem& a, const DrawItem& b) {
    return BatchKey(a) == BatchKey(b);
}

} // namespace pimlet
