// The owner of every object that exists, and the place to search them.
#pragma once

#include <string_view>
#include <vector>

#include "engine/scene/component.h"

namespace pimlet {

class Scene {
public:
    static const std::vector<SceneObject*>& Roots() { return MutableRoots(); }

    // The shallowest object with that name or path, active or not.
    static SceneObject* FindObject(std::string_view path);

    // Components in the order they were added, which for authored ones is the order of the scene file.
    template <class T>
    static std::vector<T*> FindAll(Inactive inactive = Inactive::Skip) {
        std::vector<T*> found;
        for (Component* component : Search(&Is<T>, inactive)) found.push_back(dynamic_cast<T*>(component));
        return found;
    }

    template <class T>
    static T* Find(Inactive inactive = Inactive::Skip) {
        const auto found = Search(&Is<T>, inactive);
        return found.empty() ? nullptr : dynamic_cast<T*>(found.front());
    }

    static int ComponentCount();

    // Activates the objects together, so that all are created before any is enabled.
    static void ActivateTogether(const std::vector<SceneObject*>& objects);

    // These destroy at once, so only the frame loop and the scene loader call them, between steps.
    static void DestroyPending();
    static void Unload(const std::vector<SceneObject*>& spared = {});
    static void DestroyAll();

private:
    friend class Component;
    friend class SceneObject;

    template <class T>
    static bool Is(Component* component) {
        return dynamic_cast<T*>(component) != nullptr;
    }

    static std::vector<Component*> Search(bool (*matches)(Component*), Inactive inactive);
    static std::vector<SceneObject*>& MutableRoots();
    static void Index(Component& component);
    static void DestroyLater(SceneObject& object);
    static void DestroyLater(Component& component);
    static void End(const std::vector<Component*>& components);
    static void Free(SceneObject& object);
    static void Free(Component& component);
};

} // namespace pimlet
