#include "avatar/teleport/unstuck_service.h"

#include "avatar/movement/networked_third_person_character.h"
#include "avatar/networked_pimlet.h"
#include "avatar/pimlet_spawner.h"
#include "avatar/riding/platform_rider_sync.h"
#include "avatar/teleport/pimlet_utils.h"
#include "engine/base/process_wide.h"
#include "engine/base/random.h"

namespace pimlet {
namespace {

struct Entry {
    IUnstuckContext* context;
    int priority;
};

ProcessWide<std::vector<Entry>> s_contexts;

} // namespace

void UnstuckService::Register(IUnstuckContext& context, int priority) {
    Unregister(context);
    const auto firstLower = std::ranges::upper_bound(*s_contexts, priority, std::greater{}, &Entry::priority);
    s_contexts->insert(firstLower, {&context, priority});
}

void UnstuckService::Unregister(IUnstuckContext& context) {
    std::erase_if(*s_contexts, [&](const Entry& entry) { return entry.context == &context; });
}

void UnstuckService::Unstuck(NetworkedPimlet& pimlet) {
    if (auto* rider = pimlet.Object().Get<PlatformRiderSync>()) rider->DetachFromPlatform();
    pimlet.Character().SetPropAnchored(false);
    PimletUtils::PlayFxOnNextTeleport(pimlet);

    // A copy, because a context that declines may unregister as it does.
    for (const Entry& entry : std::vector(*s_contexts)) {
        if (entry.context->TryUnstuck(pimlet)) return;
    }
    const PimletSpawner* spawner = PimletSpawner::Instance();
    // An empty list is a world without spawn points; an empty entry is a mistake, which TeleportWithFade reports.
    if (spawner && !spawner->Spawns().empty()) PimletUtils::TeleportWithFade(pimlet, RandomSpawnPoint());
}

// An entry whose object is gone is passed over, with a warning.
SceneObject* UnstuckService::RandomSpawnPoint() {
    const PimletSpawner* spawner = PimletSpawner::Instance();
    if (!spawner) return nullptr;
    std::vector<SceneObject*> spawns;
    for (const Ref<SceneObject>& spawn : spawner->Spawns()) {
        if (spawn) spawns.push_back(spawn.Get());
    }
    if (const auto missing = spawner->Spawns().size() - spawns.size(); missing > 0)
        Log::Warning("[Unstuck] {} of {} spawn points are missing", missing, spawner->Spawns().size());
    return spawns.empty() ? nullptr : Random::Shared().Pick(spawns);
}

} // namespace pimlet
