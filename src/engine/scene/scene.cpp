/*
 * Keeps the root list, an index of all components, and the queues of what is to be destroyed.
 * Searches for components read the index, while searches for objects walk the tree. Destroying
 * only queues; DestroyPending then works in rounds, ending all it has gathered before it frees any
 * of it, so that an OnDestroy can still reach its doomed neighbours.
 */
#include "engine/scene/scene.h"

#include <algorithm>
#include <map>
#include <typeindex>
#include <unordered_map>

#include "engine/base/process_wide.h"

namespace pimlet {
namespace {

struct SceneState {
    std::vector<SceneObject*> roots;
    // The outer key is the concrete type, the inner one the serial given by Index, so each group
    // is already in the order of adding.
    std::unordered_map<std::type_index, std::map<uint64_t, Component*>> componentsByType;
    uint64_t nextSerial = 0;
    // Refs, because freeing a parent also frees a child that has an entry of its own; that entry
    // then tests as empty.
    std::vector<Ref<SceneObject>> doomedObjects;
    std::vector<Ref<Component>> doomedComponents;
};

ProcessWide<SceneState> s_scene;

} // namespace

std::vector<SceneObject*>& Scene::MutableRoots() {
    return s_scene->roots;
}

SceneObject* Scene::FindObject(std::string_view path) {
    const size_t slash = path.find('/');
    for (SceneObject* root : Roots()) {
        // For "Gate/Hinge" this compares "Gate" and looks for "Hinge" below. A root that matches
        // without having the rest does not end the search, as another may share its name.
        if (root->Name() != path.substr(0, slash)) continue;
        if (SceneObject* found = slash == path.npos ? root : root->FindChild(path.substr(slash + 1))) return found;
    }
    for (SceneObject* root : Roots()) {
        if (SceneObject* found = root->FindDescendant(path)) return found;
    }
    return nullptr;
}

std::vector<Component*> Scene::Search(bool (*matches)(Component*), Inactive inactive) {
    std::vector<Component*> found;
    for (const auto& [type, components] : s_scene->componentsByType) {
        // A group shares one concrete type, so testing its first component settles it for the
        // whole group. Groups stay behind, empty, after their last component is freed.
        if (components.empty() || !matches(components.begin()->second)) continue;
        for (const auto& [serial, component] : components) {
            if (inactive == Inactive::Include || component->Object().IsActive()) found.push_back(component);
        }
    }
    // Groups come in hash order; the serials restore the order of adding across types.
    std::ranges::sort(found, {}, &Component::m_serial);
    return found;
}

int Scene::ComponentCount() {
    size_t count = 0;
    for (const auto& [type, components] : s_scene->componentsByType) count += components.size();
    return static_cast<int>(count);
}

void Scene::Index(Component& component) {
    component.m_serial = s_scene->nextSerial++;
    // Needs a fully constructed component, since typeid gives the concrete type only then, and
    // Free looks the entry up by the same type.
    s_scene->componentsByType[typeid(component)].emplace(component.m_serial, &component);
}

void Scene::ActivateTogether(const std::vector<SceneObject*>& objects) {
    std::vector<Component*> affected;
    for (SceneObject* object : objects) {
        object->m_activeSelf = true;
        // A parent and its child may be listed in either order: whichever call completes the
        // active chain gathers the child's components, and the other finds nothing changed.
        object->PropagateActive(affected);
    }
    Component::FollowActivation(std::move(affected));
    for (SceneObject* object : objects) {
        if (object->m_parent) object->m_parent->ChildrenChanged();
    }
}

void Scene::DestroyLater(SceneObject& object) {
    s_scene->doomedObjects.emplace_back(&object);
}
void Scene::DestroyLater(Component& component) {
    s_scene->doomedComponents.emplace_back(&component);
}

void Scene::DestroyPending() {
    // A farewell may doom more, which goes in the next round.
    while (!s_scene->doomedObjects.empty() || !s_scene->doomedComponents.empty()) {
        // Emptying the queues first lets OnDestroy doom more without touching the lists being
        // walked.
        const auto objects = std::exchange(s_scene->doomedObjects, {});
        const auto components = std::exchange(s_scene->doomedComponents, {});

        std::vector<Component*> ending;
        for (const auto& component : components) {
            if (component) ending.push_back(component.Get());
        }
        for (const auto& object : objects) {
            if (!object) continue;
            // A component may be gathered twice, on its own and through its object. End skips the
            // repeat.
            const auto below = object->ComponentsBelow(Inactive::Include);
            ending.insert(ending.end(), below.begin(), below.end());
        }
        End(ending);

        for (const auto& component : components) {
            if (!component) continue;
            std::erase(component->Object().m_components, component.Get());
            Free(*component);
        }
        for (const auto& object : objects) {
            if (!object) continue;
            // Whatever the farewells added must end too.
            End(object->ComponentsBelow(Inactive::Include));
            // Taken before the object is freed, and a Ref because it is used after that. It is
            // empty for a root.
            const Ref parent = object->m_parent;
            std::erase(object->Siblings(), object.Get());
            Free(*object);
            if (parent) parent->ChildrenChanged();
        }
    }
}

// Marks and refreshes the whole batch before the first OnDestroy, which goes only to components
// that were created. Routines are stopped last, so those started during the farewells stop too.
void Scene::End(const std::vector<Component*>& components) {
    std::vector<Component*> created;
    for (Component* component : components) {
        if (std::exchange(component->m_ended, true)) continue;
        if (component->m_created) created.push_back(component);
        component->RefreshRunning();
    }
    for (Component* component : created) component->OnDestroy();
    for (Component* component : components) component->StopAllRoutines();
}

void Scene::Free(SceneObject& object) {
    // Children go before the object's own components. Each pointer leaves its list before it is
    // freed, so no list holds a dead one.
    while (!object.m_children.empty()) {
        SceneObject& child = *object.m_children.back();
        object.m_children.pop_back();
        Free(child);
    }
    while (!object.m_components.empty()) {
        Component& component = *object.m_components.back();
        object.m_components.pop_back();
        Free(component);
    }
    delete &object;
}

void Scene::Free(Component& component) {
    component.StopAllRoutines();
    component.Untrack();
    s_scene->componentsByType[typeid(component)].erase(component.m_serial);
    delete &component;
}

void Scene::Unload(const std::vector<SceneObject*>& spared) {
    for (SceneObject* root : Roots()) {
        // Destroy only queues, so the root list does not change during this walk.
        if (!root->m_keptAcrossScenes && std::ranges::count(spared, root) == 0) root->Destroy();
    }
    DestroyPending();
}

void Scene::DestroyAll() {
    // Repeats because an OnDestroy may create new roots. Roots kept across scenes go as well.
    while (!Roots().empty()) {
        for (SceneObject* root : Roots()) root->Destroy();
        DestroyPending();
    }
}

} // namespace pimlet
