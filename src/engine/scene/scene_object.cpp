/*
 * Implements the tree of objects: paths, activation, parenting, sibling order and component
 * lookup. Each object caches in m_active whether it and everything above it are active. A change
 * is pushed down by PropagateActive, which only gathers the affected components; they are told
 * once the flags below are settled. ChildrenChanged is raised after the lists are updated, so
 * listeners see the finished tree.
 */
#include "engine/scene/scene_object.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/scene/component.h"
#include "engine/scene/scene.h"

namespace pimlet {

SceneObject& SceneObject::Create(std::string name, SceneObject* parent) {
    auto& object = *new SceneObject;
    object.m_name = std::move(name);
    object.m_parent = parent;
    // The parent must be set by now, because Siblings picks the list by it: the parent's children,
    // or the scene's roots. Being on that list is what lets the scene free the object.
    object.Siblings().push_back(&object);
    if (parent) {
        object.m_layer = parent->m_layer;
        object.m_static = parent->m_static;
        object.m_active = parent->m_active;
        parent->ChildrenChanged();
    }
    return object;
}

void SceneObject::Destroy() {
    if (!std::exchange(m_destroyPending, true)) Scene::DestroyLater(*this);
}

void SceneObject::KeepAcrossScenes() {
    // The mark goes on the root because Unload looks at nothing deeper.
    Root().m_keptAcrossScenes = true;
}

std::string SceneObject::Path() const {
    return m_parent ? m_parent->Path() + "/" + m_name : m_name;
}

void SceneObject::SetLayer(Layer layer) {
    if (std::exchange(m_layer, layer) != layer) LayerChanged();
}

void SceneObject::SetLayerRecursively(Layer layer) {
    SetLayer(layer);
    for (SceneObject* child : m_children) child->SetLayerRecursively(layer);
}

void SceneObject::SetActive(bool active) {
    if (std::exchange(m_activeSelf, active) == active) return;
    RefreshActive();
    // Raised even when an inactive ancestor leaves the effective state as it was.
    if (m_parent) m_parent->ChildrenChanged();
}

void SceneObject::RefreshActive() {
    std::vector<Component*> affected;
    PropagateActive(affected);
    Component::FollowActivation(std::move(affected));
}

void SceneObject::PropagateActive(std::vector<Component*>& affected) {
    const bool active = m_activeSelf && (!m_parent || m_parent->m_active);
    // If this object's effective state is unchanged, nothing below can change either, so the
    // branch is skipped. The new value is stored before the children are visited, as they read it.
    if (std::exchange(m_active, active) == active) return;
    affected.insert(affected.end(), m_components.begin(), m_components.end());
    for (SceneObject* child : m_children) child->PropagateActive(affected);
}

SceneObject& SceneObject::Root() {
    return m_parent ? m_parent->Root() : *this;
}

void SceneObject::SetParent(SceneObject* parent, Keep keep) {
    if (parent == m_parent) return;
    // IsInside is also true for the object itself, so this refuses both self-parenting and longer
    // cycles, which would make the recursive walks endless.
    if (parent && parent->IsInside(*this)) return Log::Error("[Engine] {} cannot be put inside itself", Path());

    // Read before the move, while the old parent still determines them.
    const Vec3 position = Position(), scale = WorldScale();
    const Quat rotation = Rotation();
    std::erase(Siblings(), this);
    SceneObject* previous = std::exchange(m_parent, parent);
    Siblings().push_back(this);
    MarkMoved();
    if (keep == Keep::WorldPose) {
        SetPose(position, rotation);
        const Vec3 parentScale = parent ? parent->WorldScale() : Vec3{1};
        // World scale 2 under a parent of scale 4 becomes local scale 0.5. A zero in the parent's
        // scale gives no finite quotient, and the local scale then stays.
        if (IsFinite(scale / parentScale)) SetLocalScale(scale / parentScale);
    }

    AnnounceParentChanged();
    // The new parent may differ in activity from the old one.
    RefreshActive();
    if (previous) previous->ChildrenChanged();
    if (parent) parent->ChildrenChanged();
}

void SceneObject::AnnounceParentChanged() {
    ParentChanged();
    // Walks a copy, since a listener may change the children.
    for (SceneObject* child : std::vector(m_children)) child->AnnounceParentChanged();
}

bool SceneObject::IsInside(const SceneObject& ancestor) const {
    return this == &ancestor || (m_parent && m_parent->IsInside(ancestor));
}

std::vector<SceneObject*>& SceneObject::Siblings() const {
    return m_parent ? m_parent->m_children : Scene::MutableRoots();
}

int SceneObject::SiblingIndex() const {
    return static_cast<int>(std::ranges::find(Siblings(), this) - Siblings().begin());
}

void SceneObject::SetSiblingIndex(int index) {
    auto& siblings = Siblings();
    // The last valid index is the size less one, so a larger index means the end.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (siblings[index] == this) return;
    std::erase(siblings, this);
    // The index holds after the removal: moving A to 2 in A B C D leaves B C D, then gives B C A
    // D.
    siblings.insert(siblings.begin() + index, this);
    if (m_parent) m_parent->ChildrenChanged();
}

SceneObject* SceneObject::FindChild(std::string_view path) {
    const size_t slash = path.find('/');
    for (SceneObject* child : m_children) {
        // With "Arm/Hand", each child named "Arm" is tried until one has a "Hand".
        if (child->m_name != path.substr(0, slash)) continue;
        if (SceneObject* found = slash == path.npos ? child : child->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

SceneObject* SceneObject::FindDescendant(std::string_view path) {
    std::vector<SceneObject*> queue{this};
    // A breadth-first walk, by index because the insertion may reallocate the queue. The starting
    // object itself is never a match, only what lies below it.
    for (size_t i = 0; i < queue.size(); ++i) {
        SceneObject& object = *queue[i];
        if (SceneObject* found = object.FindChild(path)) return found;
        queue.insert(queue.end(), object.m_children.begin(), object.m_children.end());
    }
    return nullptr;
}

Component& SceneObject::Add(ComponentFactory factory) {
    Component& component = *factory();
    component.m_object = this;
    component.m_factory = factory;
    m_components.push_back(&component);
    Scene::Index(component);
    // Comes last, so that callbacks find the component attached and indexed. On an inactive object
    // this waits until activation.
    if (m_active) Component::FollowActivation({&component});
    return component;
}

// The cast returns the address of the requested type, which for an interface may differ from the
// component's own, so callers must cast back to that same type.
void* SceneObject::FindOwn(Cast cast) const {
    for (Component* component : m_components) {
        if (void* match = cast(component)) return match;
    }
    return nullptr;
}

void* SceneObject::FindAbove(Cast cast) const {
    void* match = FindOwn(cast);
    return match || !m_parent ? match : m_parent->FindAbove(cast);
}

void* SceneObject::FindBelow(Cast cast, Inactive inactive) const {
    if (void* match = FindOwn(cast)) return match;
    for (SceneObject* child : m_children) {
        // Tests each child's own flag and not the starting object's, so a search that begins at an
        // inactive object still looks through it.
        if (!child->m_activeSelf && inactive == Inactive::Skip) continue;
        if (void* match = child->FindBelow(cast, inactive)) return match;
    }
    return nullptr;
}

std::vector<Component*> SceneObject::ComponentsBelow(Inactive inactive) const {
    // An object's components precede those of its children, which follow in sibling order.
    std::vector<Component*> components = m_components;
    for (SceneObject* child : m_children) {
        if (!child->m_activeSelf && inactive == Inactive::Skip) continue;
        const auto below = child->ComponentsBelow(inactive);
        components.insert(components.end(), below.begin(), below.end());
    }
    return components;
}

} // namespace pimlet
