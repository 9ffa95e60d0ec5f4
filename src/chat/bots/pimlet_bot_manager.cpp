#include "chat/bots/pimlet_bot_manager.h"

#include "avatar/networked_pimlet.h"
#include "avatar/pimlet_spawner.h"
#include "chat/bots/dance_spots.h"
#include "chat/bots/pimlet_bot.h"
#include "core/catalogues/pimlet_skin_database.h"
#include "engine/base/process_wide.h"
#include "engine/base/random.h"
#include "engine/net/net_server.h"
#include "engine/net/network_manager.h"

namespace pimlet {
namespace {

constexpr int BOTS_PER_FRAME = 5;
constexpr float DANCE_START_DELAY = 1.5f;
constexpr float SPAWN_RADIUS = 3, WANDER_RADIUS = 12;
// Room for each bot, in square metres, on arrival and while wandering. A crowd that asks for more grows its circles, so
// that bots neither land on one another nor walk in a pile, where every step of every bot would meet all the others.
constexpr float AREA_PER_ARRIVAL = 2, AREA_PER_WANDERER = 6;
constexpr int ARRIVAL_TRIES = 6;

ProcessWide<Ref<PimletBotManager>> s_instance;

bool CanSpawn() {
    return PimletSpawner::Instance() && PimletSpawner::Instance()->IsServer();
}

// Never empty.
std::vector<Vec3> SpawnPositions() {
    const PimletSpawner& spawner = *PimletSpawner::Instance();
    std::vector<Vec3> positions;
    for (const auto& point : spawner.Spawns()) positions.push_back(point->Position());
    if (positions.empty()) positions.push_back(spawner.Object().Position());
    return positions;
}

float RadiusFor(int bots, float areaPerBot, float least) {
    return std::max(least, std::sqrt(static_cast<float>(bots) * areaPerBot / PI));
}

Vec3 GetSpawnCenter() {
    const std::vector<Vec3> positions = SpawnPositions();
    Vec3 sum;
    for (const Vec3& position : positions) sum += position;
    return sum / static_cast<float>(positions.size());
}

} // namespace

PimletBotManager& PimletBotManager::Instance() {
    if (!*s_instance) *s_instance = &SceneObject::Create("PimletBotManager").Add<PimletBotManager>();
    return **s_instance;
}

int PimletBotManager::BotCount() {
    std::erase_if(m_bots, [](const Ref<NetworkedPimlet>& bot) { return !bot || !bot->IsSpawned(); });
    return static_cast<int>(m_bots.size());
}

std::optional<int> PimletBotManager::SetBotCount(int count, float emoteSpammerRatio, std::optional<Vec3> center,
                                                 bool dance, Quat facing) {
    if (!CanSpawn()) return std::nullopt;
    m_setCountCo.Stop();
    while ((dance || m_dance) && BotCount() > 0) DespawnNewest();

    m_customCenter = center;
    m_emoteSpammerRatio = Clamp01(emoteSpammerRatio);
    m_dance = dance;
    m_danceFacing = facing;
    int target = std::clamp(count, 0, MAX_BOTS);
    if (dance) {
        m_danceSpots = BuildDanceSpots(center.value_or(GetSpawnCenter()), facing, target);
        target = static_cast<int>(m_danceSpots.size());
    }
    m_arrivalRadius = RadiusFor(target, AREA_PER_ARRIVAL, SPAWN_RADIUS);
    m_wanderRadius = RadiusFor(target, AREA_PER_WANDERER, WANDER_RADIUS);
    m_setCountCo = StartRoutine(MoveCountTowards(target));
    return target;
}

Routine PimletBotManager::MoveCountTowards(int target) {
    // Each count reached is said once, after the request's own line, which comes after this: a count that was there
    // already goes unsaid, unless an earlier request reached it just before this one took over.
    if (BotCount() != target) {
        m_reachedUnsaid = true;
    } else if (m_reachedUnsaid) {
        co_await NextFrame();
    }
    for (int count = BotCount(); count != target && CanSpawn(); count = BotCount()) {
        for (int i = 0; i < BOTS_PER_FRAME && count + i < target; ++i) m_dance ? SpawnDancer() : SpawnWanderer();
        for (int i = 0; i < BOTS_PER_FRAME && count - i > target; ++i) DespawnNewest();
        co_await NextFrame();
    }
    if (std::exchange(m_reachedUnsaid, false) && CanSpawn()) Log::Info("[Bots] {} bots in town, as asked", target);
    if (!m_dance) co_return;

    // Time for all to land and reach the clients, so that they start on the same beat.
    co_await Seconds(DANCE_START_DELAY);
    for (const Ref<NetworkedPimlet>& bot : m_bots) {
        if (PimletBot* brain = bot ? bot->Object().Get<PimletBot>() : nullptr) brain->StartSyncedDance();
    }
}

void PimletBotManager::SpawnWanderer() {
    Random& random = Random::Shared();
    const std::vector<Vec3> positions = SpawnPositions();
    const Vec3 base = m_customCenter.value_or(random.Pick(positions));
    // Where no spot has room, the bot lands close to the spawn point, and the crowd makes room for it.
    const Vec2 near = random.InsideUnitCircle() * SPAWN_RADIUS;
    Vec3 position = base + Vec3(near.x, 0, near.y);
    for (int i = 0; i < ARRIVAL_TRIES; ++i) {
        const Vec2 offset = random.InsideUnitCircle() * m_arrivalRadius;
        if (const auto room = FindRoomToStand(base, base + Vec3(offset.x, 0, offset.y), LayerMask::All())) {
            position = *room;
            break;
        }
    }

    NetworkedPimlet* bot =
        Spawn(fmt::format("Bot {}", m_botCounter + 1), position, FromYaw(random.Range(0.0f, 360.0f)));
    if (!bot) return;
    const auto role = random.Chance(m_emoteSpammerRatio) ? PimletBot::Role::EmoteSpammer : PimletBot::Role::Wanderer;
    bot->Object().Add<PimletBot>().Init(m_customCenter.value_or(GetSpawnCenter()), m_wanderRadius, role);
}

void PimletBotManager::SpawnDancer() {
    const Vec3 spot = m_danceSpots[m_bots.size()];
    // A blank name leaves the formation free of name tags.
    if (NetworkedPimlet* bot = Spawn(" ", spot, m_danceFacing)) {
        bot->Object().Add<PimletBot>().Init(spot, 0, PimletBot::Role::Dancer);
    }
}

NetworkedPimlet* PimletBotManager::Spawn(const std::string& name, Vec3 position, Quat rotation) {
    ++m_botCounter;
    const PimletSkinData* skin = PimletSpawner::SkinDatabase()->GetRandomSkin();
    if (!skin) return nullptr;
    NetworkedPimlet* bot = PimletSpawner::Instance()->SpawnBot_Server(*skin, name, position, rotation);
    if (bot) m_bots.push_back(bot);
    return bot;
}

void PimletBotManager::DespawnNewest() {
    NetworkedPimlet& bot = *m_bots.back();
    m_bots.pop_back();
    bot.Network().Server().Despawn(bot.Object());
}

} // namespace pimlet
