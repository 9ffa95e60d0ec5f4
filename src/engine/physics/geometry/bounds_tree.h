// Finds the colliders whose bounds lie near a query, without looking at all the others.
#pragma once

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

private:
    void RebalanceIfGrown();

    std::unique_ptr<btDbvt> m_tree;
    std::vector<const Leaf*> m_stack;
    float m_slack;
    int m_insertedSinceRebalance = 0;
};

} // namespace pimlet
