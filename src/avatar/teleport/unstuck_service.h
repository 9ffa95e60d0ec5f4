// Rescues an avatar that is stuck or has fallen off the world. Whatever the player is taking part in gets the first
// say; otherwise the avatar goes back to a spawn point.
#pragma once

namespace pimlet {

class NetworkedPimlet;
class SceneObject;

class IUnstuckContext {
public:
    // True when it has dealt with the avatar.
    virtual bool TryUnstuck(NetworkedPimlet& pimlet) = 0;

protected:
    ~IUnstuckContext() = default;
};

class UnstuckService {
public:
    // Higher priorities are asked first, equal ones in the order they came. A context unregisters before it goes.
    static void Register(IUnstuckContext& context, int priority = 0);
    static void Unregister(IUnstuckContext& context);

    static void Unstuck(NetworkedPimlet& pimlet);

    // One of those that still stand; null when the world has none.
    static SceneObject* RandomSpawnPoint();
};

} // namespace pimlet
