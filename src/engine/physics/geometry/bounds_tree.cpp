#include "engine/physics/geometry/bounds_tree.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include "engine/physics/geometry/bullet_math.h"

namespace pimlet {
namespace {

btDbvtVolume VolumeOf(const Bounds& bounds, float slack = 0) {
    return btDbvtVolume::FromMM(ToBullet(bounds.min - slack), ToBullet(bounds.max + slack));
}

bool MeetsOnTheWay(const btDbvtVolume& moving, const btVector3& travel, const btDbvtVolume& obstacle) {
    double enter = 0, leave = 1;
    for (int axis = 0; axis < 3; ++axis) {
        if (travel[axis] == 0) continue;
        const double first = (obstacle.Mins()[axis] - moving.Maxs()[axis]) / travel[axis];
        const double second = (obstacle.Maxs()[axis] - moving.Mins()[axis]) / travel[axis];
        enter = std::max(enter, std::min(first, second));
        leave = std::min(leave, std::max(first, second));
    }
    return enter <= leave;
}

} // namespace

BoundsTree::BoundsTree(float slack) : m_tree(std::make_unique<btDbvt>()), m_slack(slack) {}

BoundsTree::~BoundsTree() = default;

BoundsTree::Leaf* BoundsTree::Insert(Collider& collider, const Bounds& bounds) {
    ++m_insertedSinceRebalance;
    return m_tree->insert(VolumeOf(bounds, m_slack), &collider);
}

void BoundsTree::Move(Leaf* leaf, const Bounds& bounds) {
    if (leaf->volume.Contain(VolumeOf(bounds))) return;
    btDbvtVolume volume = VolumeOf(bounds, m_slack);
    m_tree->update(leaf, volume);
}

void BoundsTree::Remove(Leaf* leaf) {
    m_tree->remove(leaf);
}

void BoundsTree::Collect(const Bounds& box, Vec3 travel, std::vector<Collider*>& found) {
    if (m_tree->empty()) return;
    RebalanceIfGrown();
    const btDbvtVolume start = VolumeOf(box);
    const btVector3 way = ToBullet(travel);
    btDbvtVolume whole = start;
    whole.SignedExpand(way);
    const bool isLongWay = way.length2() > 1;

    m_stack.assign(1, m_tree->m_root);
    while (!m_stack.empty()) {
        const Leaf* node = m_stack.back();
        m_stack.pop_back();
        if (!Intersect(node->volume, whole) || (isLongWay && !MeetsOnTheWay(start, way, node->volume))) continue;
        if (node->isleaf()) {
            found.push_back(static_cast<Collider*>(node->data));
        } else {
            m_stack.push_back(node->childs[0]);
            m_stack.push_back(node->childs[1]);
        }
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
    if (m_insertedSinceRebalance < std::max(MIN_GROWTH, m_tree->m_leaves / 2)) return;
    m_insertedSinceRebalance = 0;
    m_tree->optimizeTopDown(BOTTOM_UP_GROUP);
}

} // namespace pimlet
