// The networked objects that one manager runs, by id, and where new ones come from: the scene, or the pool of
// despawned copies of a template. A host's server and client share it.
#pragma once

#include <map>

#include "engine/base/math.h"
#include "engine/net/objects/net_object.h"

namespace pimlet {

class NetObjectTable {
public:
    using Pointer = std::shared_ptr<NetObject>;

    explicit NetObjectTable(NetworkManager& network) : m_network(network) {}

    Pointer Find(uint32_t id) const;
    // In order of id. A copy, so that callbacks may spawn and despawn meanwhile.
    std::vector<Pointer> All() const;
    // Those whose scene object is gone.
    std::vector<Pointer> Destroyed() const;

    void Attach(const Pointer& object, NetSide side, uint32_t id, int ownerId);
    // Runs the stop callbacks. Once neither side runs the object it is reset, and a spawned one goes to the pool.
    void Stop(const Pointer& object, NetSide side);
    void StopAll(NetSide side);

    // The scene's networked objects, inactive ones too, in the scene's order. Each has a key made from its path.
    std::vector<Pointer> FindSceneObjects();
    // An inactive copy of the template, at the pose. Null when there is no such template, or nothing networked in it.
    Pointer TakeFromPool(const std::string& templateName, Vec3 position, Quat rotation);

    void SetSceneRoot(SceneObject* root);

private:
    Pointer Instantiate(const std::string& templateName);
    void ReturnToPool(const Pointer& object);
    void EmptyPool();

    NetworkManager& m_network;
    Ref<SceneObject> m_sceneRoot;
    std::map<uint32_t, Pointer> m_running;
    // The same objects' roots, in order of id: the search of every tick for those destroyed reads only this list.
    std::vector<std::pair<uint32_t, Ref<SceneObject>>> m_roots;
    std::map<std::string, std::vector<Pointer>> m_pool;
};

} // namespace pimlet
