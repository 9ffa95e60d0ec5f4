/*
 * Turns the argument of /prop into a list of props, the end of a disguise, or a request for a
 * named or random one. A new disguise must first pass FindObjection, whose first reason for
 * refusal becomes the reply. The time of the last request is process-wide state, read there for
 * the cooldown and set just before a new request. Taking a disguise off goes through neither the
 * objections nor the cooldown.
 */
#include "chat/commands/prop_command.h"

#include "avatar/movement/networked_third_person_character.h"
#include "avatar/networked_pimlet.h"
#include "avatar/pimlet_spawner.h"
#include "core/achievement_id.h"
#include "core/catalogues/prop_disguise_database.h"
#include "core/game_manager.h"
#include "engine/base/process_wide.h"
#include "engine/base/text.h"
#include "engine/physics/physics.h"

namespace pimlet {
namespace {

constexpr double PROP_COOLDOWN = 1.5;

// The test capsule is a little thinner than the prop and off the ground, so that merely touching is no obstacle.
constexpr float ROOM_CHECK_SKIN = 0.02f, ROOM_CHECK_LIFT = 0.05f;

ProcessWide<std::optional<double>> s_lastPropTime;

std::string ListProps(const PropDisguiseDatabase& database) {
    std::vector<std::string> keys;
    for (const PropDisguiseData& prop : database.Props()) keys.push_back(prop.Key);
    return "Props: " + Join(keys, ", ");
}

bool HasRoomFor(const CharacterMover& mover, const PropDisguiseData& prop) {
    // These are the heights of the capsule's two end centres. A prop of radius 0.3 and height 1
    // gives 0.35 and 0.7. At height 0.4 the top would fall to 0.1, below the bottom, so it is
    // raised to 0.35 and the capsule becomes a sphere.
    const float bottom = prop.Radius + ROOM_CHECK_LIFT, top = std::max(prop.Height - prop.Radius, bottom);
    const Vec3 feet = mover.Position();
    // Colliders that belong to a character are passed over; otherwise the player's own could count
    // as an obstacle.
    const auto isScenery = [](const Collider& collider) { return !collider.Object().GetInParents<CharacterMover>(); };
    return !Physics::AnyOverlap(Solid::Capsule(feet + UP * bottom, feet + UP * top, prop.Radius - ROOM_CHECK_SKIN),
                                {.layers = mover.CollisionLayers(), .accept = isScenery});
}

std::optional<std::string> FindObjection(const NetworkedPimlet& pimlet, const PropDisguiseData& prop) {
    const PimletSpawner* spawner = PimletSpawner::Instance();
    const NetworkedThirdPersonCharacter& character = pimlet.Character();
    const std::optional<double> lastTime = *s_lastPropTime;

    // Without a spawner this switch is not tested, and the other conditions decide.
    if (spawner && !spawner->PropDisguisesEnabled()) return "Prop disguises are disabled right now.";
    if (!pimlet.IsAchievementUnlocked(AchievementId::TUTORIAL)) return "Finish the tutorial first.";
    if (pimlet.IsPropDisguiseBlocked()) return "Not available here.";
    if (character.IsSuperSaiyan()) return "Not while flying.";
    if (prop.Id == pimlet.PropDisguiseId()) return fmt::format("You are already {}.", prop.DisplayName);
    // After a change at 10, a try at 11 is refused and one at 11.5 passes.
    if (lastTime && Clock::UnscaledTime() - *lastTime < PROP_COOLDOWN) return "Wait a moment before changing again.";
    if (!HasRoomFor(character.Mover(), prop))
        return fmt::format("Not enough room here to become {}.", prop.DisplayName);
    return std::nullopt;
}

std::string TakeOff(NetworkedPimlet& pimlet) {
    if (pimlet.PropDisguiseId() == PropDisguiseDatabase::NONE) return "You are not disguised.";
    pimlet.RequestPropDisguise(PropDisguiseDatabase::NONE);
    return "Back to being a Pimlet.";
}

} // namespace

std::string PropCommand::Prop(const std::string& arguments) {
    NetworkedPimlet* pimlet = GameManager::LocalPimlet();
    const PropDisguiseDatabase* database = PropDisguiseDatabase::Instance();
    if (!pimlet || !database || database->Props().empty()) return "Not available yet.";

    const std::string key = ToLower(arguments);
    if (key == "list") return ListProps(*database);
    // These words are tested before the lookup, so a prop with such a key could not be chosen by
    // name.
    if (key == "off" || key == "none" || key == "pimlet") return TakeOff(*pimlet);

    const PropDisguiseData* prop =
        key.empty() ? database->GetRandom(pimlet->PropDisguiseId()) : database->TryGetByKey(key);
    if (!prop) return fmt::format("Unknown prop \"{}\". {}", arguments, ListProps(*database));
    // A random pick can be refused here too. A refusal leaves the cooldown as it was, so repeated
    // tries do not lengthen the wait.
    if (const auto objection = FindObjection(*pimlet, *prop)) return *objection;

    *s_lastPropTime = Clock::UnscaledTime();
    pimlet->RequestPropDisguise(prop->Id);
    return fmt::format("You are now {}! Type /prop off to be a Pimlet again.", prop->DisplayName);
}

} // namespace pimlet
