/*
 * Wraps Bullet's bounding volume tree to give candidate colliders for a box that stands or
 * travels. Insert hands out a leaf, which the caller passes back to Move and Remove. Stored boxes
 * are grown by the slack, so a result means near and not touching. A walk from the root first
 * rebuilds the tree if enough was inserted, and changes to the tree take a new generation number.
 */
#include "engine/physics/geometry/bounds_tree.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include "engine/physics/geometry/bullet_math.h"

namespace pimlet {
namespace {

btDbvtVolume VolumeOf(const Bounds& bounds, float slack = 0) {
    return btDbvtVolume::FromMM(ToBullet(bounds.min - slack), ToBullet(bounds.max + slack));
}

// Each axis gives the part of the way, from 0 to 1, during which the boxes overlap on it, and they
// meet if these parts share a moment. For a box from 0 to 1 that travels 10 along x, an obstacle
// from 5 to 6 gives 0.4 to 0.6. If y gives 0.7 to 0.9, they miss.
bool CrossesOnTheWay(const btDbvtVolume& moving, const btVector3& travel, const btDbvtVolume& obstacle) {
    double enter = 0, leave = 1;
    for (int axis = 0; axis < 3; ++axis) {
        // Avoids a division by zero. Overlap on this axis must be known already, which is why
        // Meets tests `whole` first: that box has not grown along an axis without travel.
        if (travel[axis] == 0) continue;
        const double first = (obstacle.Mins()[axis] - moving.Maxs()[axis]) / travel[axis];
        const double second = (obstacle.Maxs()[axis] - moving.Mins()[axis]) / travel[axis];
        enter = std::max(enter, std::min(first, second));
        leave = std::min(leave, std::max(first, second));
    }
    return enter <= leave;
}

// What Collect asks of each node on its way down.
struct Query {
    Query(const Bounds& box, Vec3 travel) : start(VolumeOf(box)), way(ToBullet(travel)), whole(start) {
        whole.SignedExpand(way);
        isLongWay = way.length2() > 1;
    }
    bool Meets(const btDbvtVolume& volume) const {
        return Intersect(volume, whole) && (!isLongWay || CrossesOnTheWay(start, way, volume));
    }

    // The constructor copies `start` into `whole`, so `start` must stay declared before it.
    btDbvtVolume start;
    btVector3 way;
    btDbvtVolume whole;
    bool isLongWay;
};

} // namespace

BoundsTree::BoundsTree(float slack) : m_tree(std::make_unique<btDbvt>()), m_slack(slack) {
    Changed();
}

BoundsTree::~BoundsTree() = default;

BoundsTree::Leaf* BoundsTree::Insert(Collider& collider, const Bounds& bounds) {
    ++m_insertedSinceRebalance;
    Changed();
    return m_tree->insert(VolumeOf(bounds, m_slack), &collider);
}

void BoundsTree::Move(Leaf* leaf, const Bounds& bounds) {
    // The new box is tested without slack: at slack 0.1 a box from 0 to 1 may shift by 0.05 and
    // keep its leaf and the generation, while a shift of 0.2 stores a new volume.
    if (leaf->volume.Contain(VolumeOf(bounds))) return;
    btDbvtVolume volume = VolumeOf(bounds, m_slack);
    m_tree->update(leaf, volume);
    Changed();
}

void BoundsTree::Remove(Leaf* leaf) {
    m_tree->remove(leaf);
    Changed();
}

// The stack is a member, which keeps its memory between walks, so `found` must not start another
// walk on this tree or change it.
template <class Found>
void BoundsTree::Walk(const Bounds& box, Vec3 travel, Found found) {
    if (m_tree->empty()) return;
    RebalanceIfGrown();
    const Query query(box, travel);
    m_stack.assign(1, m_tree->m_root);
    while (!m_stack.empty()) {
        const Leaf* node = m_stack.back();
        m_stack.pop_back();
        if (!query.Meets(node->volume)) continue;
        if (node->isleaf()) {
            found(node);
        } else {
            // The nodes lie scattered in memory, and most of a walk waits for them: both are asked for now, and
            // the first comes while the second's branch is walked.
            __builtin_prefetch(node->childs[0]);
            __builtin_prefetch(node->childs[1]);
            m_stack.push_back(node->childs[0]);
            m_stack.push_back(node->childs[1]);
        }
    }
}

void BoundsTree::Collect(const Bounds& box, Vec3 travel, std::vector<Collider*>& found) {
    Walk(box, travel, [&](const Leaf* leaf) { found.push_back(static_cast<Collider*>(leaf->data)); });
}

void BoundsTree::CollectLeaves(const Bounds& box, std::vector<const Leaf*>& found) {
    Walk(box, Vec3(0), [&](const Leaf* leaf) { found.push_back(leaf); });
}

void BoundsTree::CollectAmong(const std::vector<const Leaf*>& leaves, const Bounds& box, Vec3 travel,
                              std::vector<Collider*>& found) {
    const Query query(box, travel);
    for (const Leaf* leaf : leaves) {
        if (query.Meets(leaf->volume)) found.push_back(static_cast<Collider*>(leaf->data));
    }
}

bool BoundsTree::Meets(const Leaf& leaf, const Bounds& box) {
    return Intersect(leaf.volume, VolumeOf(box));
}

void BoundsTree::ForEachOverlap(BoundsTree& other, const std::function<void(Collider&, Collider&)>& meet) {
    if (m_tree->empty() || other.m_tree->empty()) return;
    RebalanceIfGrown();
    other.RebalanceIfGrown();
    struct Meeting : btDbvt::ICollide {
        explicit Meeting(const std::function<void(Collider&, Collider&)>& meet) : meet(meet) {}
        void Process(const btDbvtNode* mine, const btDbvtNode* theirs) override {
            meet(*static_cast<Collider*>(mine->data), *static_cast<Collider*>(theirs->data));
        }
        const std::function<void(Collider&, Collider&)>& meet;
    } meeting(meet);
    m_tree->collideTT(m_tree->m_root, other.m_tree->m_root, meeting);
}

// A scene inserts its colliders row by row, which makes for a lopsided tree.
void BoundsTree::RebalanceIfGrown() {
    constexpr int MIN_GROWTH = 64;
    constexpr int BOTTOM_UP_GROUP = 4;
    // Moves and removals do not count. With 100 leaves it takes 64 insertions, with 1000 it takes
    // 500, so a scene inserted without queries in between is rebuilt once, at the first walk.
    if (m_insertedSinceRebalance < std::max(MIN_GROWTH, m_tree->m_leaves / 2)) return;
    m_insertedSinceRebalance = 0;
    // The leaves survive and only the inner nodes are made anew, so the pointers that Insert gave
    // stay good.
    m_tree->optimizeTopDown(BOTTOM_UP_GROUP);
    Changed();
}

void BoundsTree::Changed() {
    static uint64_t changes = 0;
    m_generation = ++changes;
}

} // namespace pimlet
