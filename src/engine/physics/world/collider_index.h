// Every enabled collider, filed by where it is. Moves are noted as they happen and filed at the next question.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/physics/geometry/bounds_tree.h"
#include "engine/physics/physics.h"

namespace pimlet {

class ColliderIndex {
public:
    // An endless cast is cut to this.
    static constexpr float MAX_REACH = 1e5f;

    // A character's move asks a dozen questions close to where it stands. While one of these lives, the trees are
    // asked once for the whole neighbourhood, and each question that falls within it looks only at what that found,
    // which gives the same colliders in the same order. Anything that is filed, added or removed ends it early.
    class Neighbourhood {
    public:
        // The scenery that a wider box met, kept by one who asks again and again close by, as a walking character
        // does. Scenery seldom changes, so one walk down its tree serves many steps.
        struct Scenery {
            Bounds box;
            uint64_t generation = 0;
            std::vector<const BoundsTree::Leaf*> leaves;
        };

        Neighbourhood(ColliderIndex& index, const Bounds& box, Scenery* scenery = nullptr);
        ~Neighbourhood() { m_index.m_neighbourhood.reset(); }
        Neighbourhood(const Neighbourhood&) = delete;
        Neighbourhood& operator=(const Neighbourhood&) = delete;

        // Whether any of the colliders whose filed bounds met the box at the start does; true as well once the
        // neighbourhood has ended early, when nothing is known.
        bool Any(const std::function<bool(const Collider&)>& test) const;

    private:
        ColliderIndex& m_index;
    };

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
    std::optional<Bounds> m_neighbourhood;
    std::vector<const BoundsTree::Leaf*> m_nearLeaves;
};

} // namespace pimlet
