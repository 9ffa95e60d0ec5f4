// A named node of the scene, with a transform, ordered children and components. The scene owns every object. The
// pointers returned here are for use at once; whatever is kept is kept as a Ref.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/ref.h"
#include "engine/scene/layer.h"
#include "engine/scene/transform.h"

namespace pimlet {

class Component;

using ComponentFactory = Component* (*)();

template <class T>
Component* MakeComponent() {
    return new T;
}

// Whether a search also looks at inactive objects.
enum class Inactive { Skip, Include };

// Which pose an object keeps when it gets a new parent.
enum class Keep { WorldPose, LocalPose };

class SceneObject final : public Tracked, public Transform {
public:
    static SceneObject& Create(std::string name, SceneObject* parent = nullptr);
    SceneObject& CreateChild(std::string name) { return Create(std::move(name), this); }

    // Disables and destroys the object and all below it at the end of the frame.
    void Destroy();
    bool IsDestroyPending() const { return m_destroyPending; }

    // Lets the root that this object hangs under survive scene loads.
    void KeepAcrossScenes();

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    // The names from the root down, joined by slashes.
    std::string Path() const;

    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }

    // A new object starts on its parent's layer.
    Layer GetLayer() const { return m_layer; }
    void SetLayer(Layer layer);
    void SetLayerRecursively(Layer layer);

    // A promise that this object and all below it never move, so that they can be merged for drawing.
    bool IsStatic() const { return m_static; }
    void SetStatic(bool isStatic) { m_static = isStatic; }

    // Components are created, enabled and disabled inside the call.
    void SetActive(bool active);
    bool IsActiveSelf() const { return m_activeSelf; }
    bool IsActive() const { return m_active; }

    SceneObject* Parent() const { return m_parent; }
    SceneObject& Root();
    void SetParent(SceneObject* parent, Keep keep = Keep::WorldPose);

    // True for the object itself too.
    bool IsInside(const SceneObject& ancestor) const;

    // Copy the list before adding, removing or reordering children while walking it.
    const std::vector<SceneObject*>& Children() const { return m_children; }
    int ChildCount() const { return static_cast<int>(m_children.size()); }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void MoveToFirstSibling() { SetSiblingIndex(0); }
    void MoveToLastSibling() { SetSiblingIndex(m_parent ? m_parent->ChildCount() : 0); }

    // FindChild follows a path of direct children, "Arm/Hand". FindDescendant gives the shallowest match at any depth.
    SceneObject* FindChild(std::string_view path);
    SceneObject* FindDescendant(std::string_view path);

    // On an active object the component is created and enabled before this returns.
    template <class T>
    T& Add() {
        return static_cast<T&>(Add(&MakeComponent<T>));
    }
    Component& Add(ComponentFactory factory);

    // T is a component type, a base of one, or an interface. Parents and children include the object itself.
    template <class T>
    T* Get() const {
        return static_cast<T*>(FindOwn(&CastTo<T>));
    }
    template <class T>
    T& GetOrAdd() {
        T* found = Get<T>();
        return found ? *found : Add<T>();
    }
    template <class T>
    T* GetInParents() const {
        return static_cast<T*>(FindAbove(&CastTo<T>));
    }
    template <class T>
    T* GetInChildren(Inactive inactive = Inactive::Skip) const {
        return static_cast<T*>(FindBelow(&CastTo<T>, inactive));
    }
    template <class T>
    std::vector<T*> GetAll() const {
        return Select<T>(m_components);
    }
    template <class T>
    std::vector<T*> GetAllInChildren(Inactive inactive = Inactive::Skip) const {
        return Select<T>(ComponentsBelow(inactive));
    }

    const std::vector<Component*>& Components() const { return m_components; }
    std::vector<Component*> ComponentsBelow(Inactive inactive) const;

    // A child was added, removed, reordered, activated or deactivated.
    Signal<> ChildrenChanged;
    // This object, or one above it, got a new parent.
    Signal<> ParentChanged;
    Signal<> LayerChanged;

private:
    friend class Scene;

    using Cast = void* (*)(Component*);

    template <class T>
    static void* CastTo(Component* component) {
        return dynamic_cast<T*>(component);
    }

    template <class T>
    static std::vector<T*> Select(const std::vector<Component*>& components) {
        std::vector<T*> selected;
        for (Component* component : components) {
            if (auto* match = dynamic_cast<T*>(component)) selected.push_back(match);
        }
        return selected;
    }

    SceneObject() = default;
    ~SceneObject() = default;

    void* FindOwn(Cast cast) const;
    void* FindAbove(Cast cast) const;
    void* FindBelow(Cast cast, Inactive inactive) const;
    std::vector<SceneObject*>& Siblings() const;
    void RefreshActive();
    void PropagateActive(std::vector<Component*>& affected);
    void AnnounceParentChanged();

    std::string m_name;
    std::string m_tag;
    std::vector<SceneObject*> m_children;
    std::vector<Component*> m_components;
    Layer m_layer;
    bool m_activeSelf = true;
    bool m_active = true;
    bool m_static = false;
    bool m_keptAcrossScenes = false;
    bool m_destroyPending = false;
};

} // namespace pimlet
