// Finds the colliders whose bounds lie near a query, without looking at all the others.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/bounds.h"

struct btDbvt;
struct btDbvtNode;

namespace pimlet {

class Collider;

class BoundsTree {
public:
    using Leaf = btDbvtNode;

    // A leaf is stored `slack` larger than asked for, so that small moves leave the tree as it is.
    explicit BoundsTree(float slack);
    ~BoundsTree();

    Leaf* Insert(Collider& collider, const Bounds& bounds);
    void Move(Leaf* leaf, const Bounds& bounds);
    void Remove(Leaf* leaf);

    // Appends the colliders that `box` may touch while it moves by `travel`.
    void Collect(const Bounds& box, Vec3 travel, std::vector<Collider*>& found);
    // Whether Collect would find the leaf's collider for `box` standing still.
    static bool Meets(const Leaf& leaf, const Bounds& box);
    // Collect for the leaves of one or more trees that an earlier, wider call gave, keeping their order. It finds
    // what Collect would, as long as `box` and its travel lie within that call's box.
    static void CollectAmong(const std::vector<const Leaf*>& leaves, const Bounds& box, Vec3 travel,
                             std::vector<Collider*>& found);
    // Appends the leaves that Collect would find for `box` standing still.
    void CollectLeaves(const Bounds& box, std::vector<const Leaf*>& found);
    // Changes whenever a leaf is added, moved or removed or the tree is rebuilt, and is never the same for two trees:
    // what was found while it stays the same is still what would be found.
    uint64_t Generation() const { return m_generation; }
    // Tells `meet` of each leaf of this tree and of the other whose stored bounds overlap, once, in no set order: one
    // walk down both trees at once, which costs far less than asking for each leaf of one in turn.
    void ForEachOverlap(BoundsTree& other, const std::function<void(Collider& mine, Collider& theirs)>& meet);

private:
    template <class Found>
    void Walk(const Bounds& box, Vec3 travel, Found found);
    void RebalanceIfGrown();
    void Changed();

    std::unique_ptr<btDbvt> m_tree;
    std::vector<const Leaf*> m_stack;
    float m_slack;
    int m_insertedSinceRebalance = 0;
    uint64_t m_generation = 0;
};

} // namespace pimlet
