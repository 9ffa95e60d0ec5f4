/*
 * Keeps the running objects in a map by id, with a sorted vector of references to their roots
 * beside it, and recycles stopped copies of templates by name. Attach fills both containers, and
 * Stop takes an object out of both once neither side runs it. A spawned object is then switched
 * off and put among its template's spares, from where TakeFromPool hands it out again before it
 * instantiates a new copy. The two containers must hold the same ids, as Destroyed finds a lost
 * root in one and looks up its object in the other.
 */
#include "engine/net/objects/net_object_table.h"

#include <algorithm>

#include "engine/content/object_template.h"
#include "engine/scene/scene.h"

namespace pimlet {
namespace {

constexpr size_t MAX_POOLED_PER_TEMPLATE = 16;

// FNV-1a, and never zero.
uint64_t KeyOf(std::string_view text) {
    uint64_t hash = 14695981039346656037u;
    for (const char letter : text) hash = (hash ^ static_cast<uint8_t>(letter)) * 1099511628211u;
    // Setting the lowest bit rules out zero, at the price that two hashes which differ only in
    // that bit become the same key.
    return hash | 1;
}

} // namespace

NetObjectTable::Pointer NetObjectTable::Find(uint32_t id) const {
    const auto found = m_running.find(id);
    return found == m_running.end() ? nullptr : found->second;
}

std::vector<NetObjectTable::Pointer> NetObjectTable::All() const {
    std::vector<Pointer> objects;
    objects.reserve(m_running.size());
    for (const auto& [id, object] : m_running) objects.push_back(object);
    return objects;
}

std::vector<NetObjectTable::Pointer> NetObjectTable::Destroyed() const {
    std::vector<Pointer> objects;
    for (const auto& [id, root] : m_roots) {
        // The reference turns null when the scene object is destroyed, while the NetObject lives
        // on in the map. at() throws if the id is missing there, so both containers must change
        // together.
        if (!root) objects.push_back(m_running.at(id));
    }
    return objects;
}

void NetObjectTable::Attach(const Pointer& object, NetSide side, uint32_t id, int ownerId) {
    object->Attach(side, id, ownerId);
    m_running[id] = object;
    const auto at = std::ranges::lower_bound(m_roots, id, {}, &std::pair<uint32_t, Ref<SceneObject>>::first);
    // Attaching under an id that is already listed replaces its root, so an id never has two
    // entries here.
    if (at != m_roots.end() && at->first == id) {
        at->second = object->Root();
    } else {
        m_roots.emplace(at, id, object->Root());
    }
}

void NetObjectTable::Stop(const Pointer& object, NetSide side) {
    if (!object->RunsOn(side)) return;
    object->Stop(side);
    // On a host the other side may still run the object, and then it stays listed. When erase
    // finds nothing, the object has already been taken out, for instance by a stop callback, and
    // must not be pooled a second time.
    if (object->IsRunning() || m_running.erase(object->Id()) == 0) return;
    const auto at = std::ranges::lower_bound(m_roots, object->Id(), {}, &std::pair<uint32_t, Ref<SceneObject>>::first);
    if (at != m_roots.end() && at->first == object->Id()) m_roots.erase(at);
    object->Reset();
    if (!object->IsFromScene()) ReturnToPool(object);
}

void NetObjectTable::StopAll(NetSide side) {
    // Newest first: what was spawned may still need the scene's objects as it stops.
    const std::vector<Pointer> objects = All();
    for (auto object = objects.rbegin(); object != objects.rend(); ++object) Stop(*object, side);
    // On a host the other side may still have objects running, so the spares are kept until the
    // last one has stopped.
    if (m_running.empty()) EmptyPool();
}

void NetObjectTable::SetSceneRoot(SceneObject* root) {
    m_sceneRoot = root;
}

std::vector<NetObjectTable::Pointer> NetObjectTable::FindSceneObjects() {
    const size_t rootPathSize = m_sceneRoot ? m_sceneRoot->Path().size() : 0;
    std::vector<Pointer> found;
    std::map<std::string, int> namesakes;
    for (NetComponent* component : Scene::FindAll<NetComponent>(Inactive::Include)) {
        SceneObject& root = component->Object();
        // An object with several components turns up once for each of them; only its first one
        // counts, so it is listed once.
        if (root.Get<NetComponent>() != component || (m_sceneRoot && !root.IsInside(*m_sceneRoot))) continue;
        Pointer object = NetObject::Of(*component);
        if (!object) {
            const std::string path = root.Path().substr(rootPathSize);
            // The path is taken relative to the scene root, and objects that share one are
            // numbered in the order in which they are met: two at Hall/Door hash Hall/Door#0 and
            // Hall/Door#1. Changing that order changes their keys.
            const uint64_t key = KeyOf(fmt::format("{}#{}", path, namesakes[path]++));
            object = NetObject::Create(m_network, root, {.sceneKey = key}, root.GetAll<NetComponent>());
        }
        if (object->IsFromScene()) found.push_back(std::move(object));
    }
    return found;
}

NetObjectTable::Pointer NetObjectTable::TakeFromPool(const std::string& templateName, Vec3 position, Quat rotation) {
    Pointer object;
    if (const auto pool = m_pool.find(templateName); pool != m_pool.end()) {
        // The pop runs after each pass, also after the one that found a spare, so the spare taken
        // leaves the pool and those whose root was destroyed are dropped on the way.
        for (auto& spares = pool->second; !object && !spares.empty(); spares.pop_back()) {
            if (spares.back()->Root()) object = spares.back();
        }
    }
    if (!object) object = Instantiate(templateName);
    // The root is still inactive here, so it is in place before the caller switches it on.
    if (object) object->Root()->SetPose(position, rotation);
    return object;
}

NetObjectTable::Pointer NetObjectTable::Instantiate(const std::string& templateName) {
    if (const ObjectTemplate source = ObjectTemplate::Find(templateName)) {
        SceneObject& root = source.InstantiateInactive(m_sceneRoot.Get());
        const auto components = root.GetAllInChildren<NetComponent>(Inactive::Include);
        if (!components.empty()) return NetObject::Create(m_network, root, {.templateName = templateName}, components);
        // A copy without any networked component is of no use here; it is removed again and
        // reported like a missing template.
        root.Destroy();
    }
    Log::Error("[Network] There is no networked template '{:.80}'", templateName);
    return nullptr;
}

void NetObjectTable::ReturnToPool(const Pointer& object) {
    SceneObject* root = object->Root();
    if (!root || root->IsDestroyPending()) return;
    root->SetActive(false);
    std::vector<Pointer>& spares = m_pool[object->GetOrigin().templateName];
    // With 16 spares already waiting, the next copy is destroyed instead of kept.
    spares.size() < MAX_POOLED_PER_TEMPLATE ? spares.push_back(object) : root->Destroy();
}

void NetObjectTable::EmptyPool() {
    // The pool is emptied before anything is destroyed, so the loop walks a map that nobody else
    // can reach.
    for (const auto& [name, spares] : std::exchange(m_pool, {})) {
        for (const Pointer& spare : spares) {
            if (spare->Root()) spare->Root()->Destroy();
        }
    }
}

} // namespace pimlet
