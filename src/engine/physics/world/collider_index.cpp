#include "engine/physics/world/collider_index.h"

#include "engine/physics/collider.h"

namespace pimlet {

void ColliderIndex::Add(Collider& collider) {
    collider.m_tree = collider.IsTrigger() ? &m_triggers : collider.Body() ? &m_moving : &m_scenery;
    if (collider.m_tree == &m_moving) m_movingList.push_back(&collider);
    collider.Reshape();
}

void ColliderIndex::Remove(Collider& collider) {
    if (collider.m_leaf) collider.m_tree->Remove(collider.m_leaf);
    if (collider.m_tree == &m_moving) std::erase(m_movingList, &collider);
    collider.m_leaf = nullptr;
    collider.m_tree = nullptr;
}

void ColliderIndex::MarkMoved(Collider& collider) {
    if (!std::exchange(collider.m_isIndexStale, true)) m_moved.push_back(&collider);
}

void ColliderIndex::FileMoved() {
    for (Ref<Collider> moved : m_moved) {
        Collider* collider = moved.Get();
        if (!collider) continue;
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
    m_moved.clear();
}

const std::vector<Collider*>& ColliderIndex::Near(const Bounds& box, Vec3 travel, const QueryFilter& filter) {
    FileMoved();
    m_found.clear();
    m_scenery.Collect(box, travel, m_found);
    m_moving.Collect(box, travel, m_found);
    if (filter.triggers) m_triggers.Collect(box, travel, m_found);
    std::erase_if(m_found, [&](const Collider* collider) {
        return !filter.layers.Has(collider->Object().GetLayer()) || (filter.accept && !filter.accept(*collider));
    });
    return m_found;
}

const std::vector<Collider*>& ColliderIndex::TriggersNear(const Bounds& box) {
    FileMoved();
    m_found.clear();
    m_triggers.Collect(box, Vec3(0), m_found);
    return m_found;
}

} // namespace pimlet
