// The base of a component that exists once. The first claims the title and outlives scene loads; a later one destroys
// its own object. Extend ClaimInstance, not OnCreate.
#pragma once

#include "engine/scene/scene.h"

namespace pimlet {

template <class T>
class Singleton : public Component {
public:
    // Searches the scene when nobody has claimed the title yet. May be null.
    static T* Instance() {
        if (!s_instance) s_instance = Scene::Find<T>();
        return s_instance.Get();
    }

    // Never searches, so it is safe while the scene is being taken down.
    static bool IsInstanced() { return static_cast<bool>(s_instance); }

protected:
    virtual void ClaimInstance() {
        if (s_instance && s_instance.Get() != this) {
            Log::Info("instance != null {}", s_instance->Object().Name());
            Object().Destroy();
            return;
        }
        s_instance = static_cast<T*>(this);
        Object().KeepAcrossScenes();
    }

    static inline Ref<T> s_instance;

private:
    void OnCreate() final { ClaimInstance(); }
};

} // namespace pimlet
