#include "engine/physics/world/collider_index.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include "engine/physics/collider.h"

namespace pimlet {
namespace {

bool Encloses(const Bounds& outer, const Bounds& inner) {
    return glm::all(glm::lessThanEqual(outer.min, inner.min)) && glm::all(glm::lessThanEqual(inner.max, outer.max));
}

} // namespace

ColliderIndex::Neighbourhood::Neighbourhood(ColliderIndex& index, const Bounds& box, Scenery* scenery)
    : m_index(index) {
    // A character walks this far before its box leaves the one asked for.
    constexpr float SCENERY_SPARE = 1;
    index.FileMoved();
    index.m_nearLeaves.clear();
    if (!scenery) {
        index.m_scenery.CollectLeaves(box, index.m_nearLeaves);
    } else {
        if (scenery->generation != index.m_scenery.Generation() || !Encloses(scenery->box, box)) {
            scenery->box = box.Expanded(SCENERY_SPARE);
            scenery->leaves.clear();
            index.m_scenery.CollectLeaves(scenery->box, scenery->leaves);
            scenery->generation = index.m_scenery.Generation();
        }
        // The tree's walk finds each leaf that meets the box, in the tree's own order, and so does this.
        for (const BoundsTree::Leaf* leaf : scenery->leaves)
            if (BoundsTree::Meets(*leaf, box)) index.m_nearLeaves.push_back(leaf);
    }
    index.m_moving.CollectLeaves(box, index.m_nearLeaves);
    index.m_neighbourhood = box;
}

bool ColliderIndex::Neighbourhood::Any(const std::function<bool(const Collider&)>& test) const {
    if (!m_index.m_neighbourhood) return true;
    return std::ranges::any_of(m_index.m_nearLeaves,
                               [&](const BoundsTree::Leaf* leaf) { return test(*static_cast<Collider*>(leaf->data)); });
}

void ColliderIndex::Add(Collider& collider) {
    m_neighbourhood.reset();
    collider.m_tree = collider.IsTrigger() ? &m_triggers : collider.Body() ? &m_moving : &m_scenery;
    if (collider.m_tree == &m_moving) m_movingList.push_back(&collider);
    collider.Reshape();
}

void ColliderIndex::Remove(Collider& collider) {
    m_neighbourhood.reset();
    if (collider.m_leaf) collider.m_tree->Remove(collider.m_leaf);
    if (collider.m_tree == &m_moving) std::erase(m_movingList, &collider);
    collider.m_leaf = nullptr;
    collider.m_tree = nullptr;
}

void ColliderIndex::MarkMoved(Collider& collider) {
    if (!std::exchange(collider.m_isIndexStale, true)) m_moved.push_back(&collider);
}

// A crowd's server files thousands of colliders a tick, scattered in memory, so the work waits mostly for memory. The
// colliders, their objects and their leaves are therefore asked for some way ahead of their turn, and the processor
// fetches them side by side.
void ColliderIndex::FileMoved() {
    constexpr size_t AHEAD = 8;
    if (m_moved.empty()) return;
    m_neighbourhood.reset();
    m_filing.clear();
    for (Ref<Collider> moved : m_moved) {
        Collider* collider = moved.Get();
        if (collider) m_filing.push_back(collider);
    }
    m_moved.clear();

    for (size_t i = 0; i < m_filing.size(); ++i) {
        if (i + 2 * AHEAD < m_filing.size()) __builtin_prefetch(m_filing[i + 2 * AHEAD]);
        if (i + AHEAD < m_filing.size()) {
            const Collider& later = *m_filing[i + AHEAD];
            const Transform& pose = later.Object();
            const auto* bytes = reinterpret_cast<const char*>(&pose);
            for (size_t offset = 0; offset < sizeof(Transform); offset += 64) __builtin_prefetch(bytes + offset);
            __builtin_prefetch(bytes + sizeof(Transform) - 1);
            if (later.m_leaf) __builtin_prefetch(later.m_leaf);
        }
        Collider* collider = m_filing[i];
        collider->m_isIndexStale = false;
        if (!collider->m_tree) continue;
        const Bounds bounds = collider->WorldBounds();
        // One pose that is not a number would spoil the bounds of every branch above it.
        if (!IsFinite(bounds.min) || !IsFinite(bounds.max)) continue;
        if (collider->m_leaf) {
            collider->m_tree->Move(collider->m_leaf, bounds);
        } else {
            collider->m_leaf = collider->m_tree->Insert(*collider, bounds);
        }
    }
}

const std::vector<Collider*>& ColliderIndex::Near(const Bounds& box, Vec3 travel, const QueryFilter& filter) {
    FileMoved();
    m_found.clear();
    // A margin for the rounding of the trees' own arithmetic.
    constexpr float MARGIN = 1e-3f;
    const Bounds swept{glm::min(box.min, box.min + travel) - MARGIN, glm::max(box.max, box.max + travel) + MARGIN};
    if (m_neighbourhood && Encloses(*m_neighbourhood, swept)) {
        BoundsTree::CollectAmong(m_nearLeaves, box, travel, m_found);
    } else {
        m_scenery.Collect(box, travel, m_found);
        m_moving.Collect(box, travel, m_found);
    }
    if (filter.triggers) m_triggers.Collect(box, travel, m_found);
    std::erase_if(m_found, [&](const Collider* collider) {
        return !filter.layers.Has(collider->Object().GetLayer()) || (filter.accept && !filter.accept(*collider));
    });
    return m_found;
}

void ColliderIndex::ForEachTriggerNearMoving(const std::function<void(Collider&, Collider&)>& visit) {
    FileMoved();
    m_triggers.ForEachOverlap(m_moving, [&](Collider& trigger, Collider& visitor) {
        // The stored leaves are larger than the colliders, so the visitor's own bounds decide.
        const Solid& solid = visitor.WorldSolid();
        if (solid.IsConvex() && BoundsTree::Meets(*trigger.m_leaf, solid.WorldBounds())) visit(trigger, visitor);
    });
}

} // namespace pimlet
