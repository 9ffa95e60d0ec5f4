// Every enabled collider, filed by where it is. Moves are noted as they happen and filed at the next question.
#pragma once

#include <vector>

#include "engine/physics/geometry/bounds_tree.h"
#include "engine/physics/physics.h"

namespace pimlet {

class ColliderIndex {
public:
    // An endless cast is cut to this.
    static constexpr float MAX_REACH = 1e5f;

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void MarkMoved(Collider& collider);

    // The colliders that `box` may touch while it moves by `travel`. The list is good until the next question.
    const std::vector<Collider*>& Near(const Bounds& box, Vec3 travel, const QueryFilter& filter);
    // Each trigger with each convex solid collider of a body whose bounds meet the trigger's filed bounds. Each pair
    // once, in no set order.
    void ForEachTriggerNearMoving(const std::function<void(Collider& trigger, Collider& visitor)>& visit);

    // The solid colliders that belong to a body.
    const std::vector<Collider*>& Moving() const { return m_movingList; }

private:
    void FileMoved();

    // Scenery has a tree of its own, which moving things never disturb.
    BoundsTree m_scenery{0.001f};
    BoundsTree m_moving{0.25f};
    BoundsTree m_triggers{0.05f};
    std::vector<Collider*> m_movingList;
    std::vector<Ref<Collider>> m_moved;
    std::vector<Collider*> m_filing;
    std::vector<Collider*> m_found;
};

} // namespace pimlet
