/*
 * Carries out the teleport commands by settling who moves and where to, then telling the mover's
 * own client to go there. Players, preset places and saved locations are all turned into a
 * Destination, so one path serves them all: TryTeleport for a single player, TeleportGroup for
 * several. Neither sets a position on the server's object; both send a call to the connection that
 * owns the avatar, and a mover without an active one stays put. When a lookup yields nothing, the
 * command ends there. Saved locations belong to the TeleportCommands object, so everybody who uses
 * it shares one list.
 */
#include "chat/admin/commands/teleport_commands.h"

#include <cfloat>

#include "avatar/networked_pimlet.h"
#include "chat/admin/events_manager.h"
#include "chat/admin/player_lookup.h"
#include "engine/base/text.h"

namespace pimlet {
namespace {

using Destination = TeleportCommands::Destination;

constexpr float STEP_IN_FRONT = 0.5f;
constexpr int FEWEST_IN_A_RING = 6;

// The step keeps the newcomer from landing on the very spot where the player stands. The rotation
// is the player's own, so both end up facing the same way.
Destination InFrontOf(const NetworkedPimlet& pimlet) {
    const SceneObject& object = pimlet.Object();
    return {NameAndId(pimlet), object.Position() + object.Forward() * STEP_IN_FRONT, object.Rotation()};
}

std::string DescribePosition(Vec3 position) {
    // A small negative such as -0.04 is printed as "-0.0", which loses its sign here. With one
    // decimal the pattern can match nothing but a whole zero, so -0.5 stays as it is.
    return ReplaceAll(fmt::format("({:.1f}, {:.1f}, {:.1f})", position.x, position.y, position.z), "-0.0", "0.0");
}

EventsManager* TryGetEventsManager(const CommandCall& call) {
    if (!EventsManager::Instance()) call.Reply("ERROR: EventsManager not available.");
    return EventsManager::Instance();
}

// Replies either way.
void TryTeleport(const NetworkedPimlet& mover, const Destination& destination, const CommandCall& call) {
    EventsManager* events = TryGetEventsManager(call);
    if (!events) return;
    // The call goes to one connection, so there must be an owner to receive it. The OK below
    // follows the sending and doesn't wait for the client to move.
    const Connection* owner = ActiveOwner(mover);
    if (!owner) return call.Reply("Cannot teleport {}: no active owner connection.", NameAndId(mover));
    events->RpcClient_TeleportOwnedPimlet(*owner, destination.position, destination.rotation);
    call.Reply("OK: Teleported {} to {}.", NameAndId(mover), destination.label);
}

// The leader, then everybody within the radius, nearest first.
std::vector<NetworkedPimlet*> GatherGroup(NetworkedPimlet& leader, float radius, const NetworkedPimlet* except) {
    const auto distanceOf = [&](const NetworkedPimlet* pimlet) {
        return glm::distance(pimlet->Object().Position(), leader.Object().Position());
    };
    std::vector<NetworkedPimlet*> group = NetworkedPimlet::All();
    // The leader is taken out here and put back in front after the sort, so that nobody at the
    // same spot can come first. The exception is the player being teleported to, who must stay
    // put; null excludes nobody. Someone at exactly the radius still belongs.
    std::erase_if(group,
                  [&](auto* pimlet) { return pimlet == &leader || pimlet == except || distanceOf(pimlet) > radius; });
    std::ranges::sort(group, {}, distanceOf);
    group.insert(group.begin(), &leader);
    return group;
}

// The caller must have made sure that there is an EventsManager, since it is used here unchecked.
void TeleportGroup(const std::vector<NetworkedPimlet*>& group, const Destination& destination, float radius,
                   const CommandCall& call) {
    int slot = 0;
    for (const NetworkedPimlet* member : group) {
        const Connection* owner = ActiveOwner(*member);
        if (!owner) continue;
        // The slot advances only for members who are sent, so the skipped leave no gap in the
        // rings: of 5 members with one ownerless, slots 0 to 3 are filled and 1 is reported as
        // skipped. The rotation turns the rings with the destination.
        const Vec3 offset = destination.rotation * TeleportCommands::GetGroupTeleportOffset(slot++);
        EventsManager::Instance()->RpcClient_TeleportOwnedPimlet(*owner, destination.position + offset,
                                                                 destination.rotation);
    }
    const auto skipped = std::ssize(group) - slot;
    call.Reply("OK: Teleported {} player(s) within {} m to {}{}.", slot, radius, destination.label,
               skipped > 0 ? fmt::format(" ({} skipped: no active owner connection)", skipped) : "");
}

const NetworkedPimlet* TryResolveGroupTarget(const NetworkedPimlet& leader, const CommandCall& call) {
    if (call.args.size() < 2) {
        call.Reply("Usage: tpgroup player <clientId> [radius]");
        return nullptr;
    }
    const NetworkedPimlet* target = TryResolvePimlet(call.args[1], call);
    // A failed lookup leaves here as well, as null. Only the leader gets the reply below.
    if (target != &leader) return target;
    call.Reply("You can't group-teleport to yourself.");
    return nullptr;
}

} // namespace

// Walks outwards ring by ring, taking each full ring's count off the place until the rest fits.
// Slot 8 starts as place 7, passes the 6 of ring 1 and becomes place 1 of the 12 in ring 2: 1.6 m
// out at 210 degrees, or about (-0.8, 0, -1.39).
Vec3 TeleportCommands::GetGroupTeleportOffset(int slot) {
    if (slot <= 0) return {};
    for (int ring = 1, place = slot - 1;; ++ring) {
        // A ring's radius is its number times the spacing, so about TAU times that number fit
        // round it one spacing apart: 6, 12, 18. Rounding down keeps neighbours from being
        // squeezed, and the minimum makes each pass shrink the place, so the loop ends.
        const int count = std::max(FEWEST_IN_A_RING, static_cast<int>(ring * TAU));
        if (place < count) {
            const float angle = place * TAU / count + PI;
            return GROUP_TELEPORT_SPACING * ring * Vec3{std::sin(angle), 0, std::cos(angle)};
        }
        place -= count;
    }
}

void TeleportCommands::CmdTeleport(const CommandCall& call) {
    if (call.args.empty()) {
        call.Reply("Usage: tp <targetId>              (teleport yourself to a player)");
        return call.Reply("       tp <sourceId> <targetId>   (teleport one player to another)");
    }
    // "tp 7" moves the requester to 7, while "tp 3 7" moves 3 to 7.
    const bool movesRequester = call.args.size() == 1;
    const NetworkedPimlet* mover = movesRequester ? TryGetRequesterPimlet(call) : TryResolvePimlet(call.args[0], call);
    // The target is looked up only once the mover is found, so a null target stands for either
    // failure.
    const NetworkedPimlet* target = mover ? TryResolvePimlet(call.args[movesRequester ? 0 : 1], call) : nullptr;
    if (!target) return;
    if (mover == target) return call.Reply("Source and destination are the same player — nothing to do.");
    TryTeleport(*mover, InFrontOf(*target), call);
}

void TeleportCommands::CmdTeleportHere(const CommandCall& call) {
    if (!call.requester) {
        return call.Reply("'tphere' needs an in-game player. From the console use: tp <sourceId> <targetId>");
    }
    if (call.args.empty()) return call.Reply("Usage: tphere <targetId>   (teleport a player to you)");
    const NetworkedPimlet* mover = TryResolvePimlet(call.args[0], call);
    const NetworkedPimlet* self = mover ? TryGetRequesterPimlet(call) : nullptr;
    if (!self) return;
    if (mover == self) return call.Reply("You can't teleport yourself to yourself.");
    Destination destination = InFrontOf(*self);
    // Replaces the requester's name, so that the reply reads "to you".
    destination.label = "you";
    TryTeleport(*mover, destination, call);
}

void TeleportCommands::ListPlaces(const CommandCall& call) const {
    call.reply(Places.empty() ? "No teleport places set (ServerCommandProcessor > Teleport Places)."
                              : "Teleport places:");
    // A place whose object is gone still takes up its number, so the others keep the index that
    // tpplace and tpgroup expect.
    for (size_t i = 0; i < Places.size(); ++i) call.Reply("  {}: {}", i, Places[i] ? Places[i]->Name() : "<missing>");
}

std::optional<Destination> TeleportCommands::TryResolvePlace(const CommandCall& call) const {
    // With no places the upper limit is -1, which leaves no index to accept. The callers have
    // checked that there is a first argument.
    const auto index = call.Integer(0, 0, static_cast<int>(Places.size()) - 1);
    // A bad index and a place whose object is gone both end as null and get the same reply.
    if (const SceneObject* place = index ? Places[*index].Get() : nullptr) {
        return Destination{place->Name(), place->Position(), place->Rotation()};
    }
    call.Reply("Invalid place '{}'. Use 'tpplace' to list the {} places.", call.args[0], Places.size());
    return std::nullopt;
}

void TeleportCommands::CmdTeleportPlace(const CommandCall& call) const {
    if (call.args.empty()) return ListPlaces(call);
    const auto place = TryResolvePlace(call);
    if (!place) return;
    const NetworkedPimlet* mover =
        call.args.size() > 1 ? TryResolvePimlet(call.args[1], call) : TryGetRequesterPimlet(call);
    if (mover) TryTeleport(*mover, *place, call);
}

void TeleportCommands::CmdTeleportGroup(const CommandCall& call) const {
    if (call.args.empty()) {
        call.Reply(
            "Usage: tpgroup <placeIndex> [radius]     (you + players within [radius] m, default {}, to a preset "
            "location; 'tpplace' lists them)",
            DEFAULT_GROUP_TELEPORT_RADIUS);
        return call.Reply("       tpgroup player <clientId> [radius]  (same, to a player)");
    }
    NetworkedPimlet* leader = TryGetRequesterPimlet(call);
    // The manager is checked before anything is resolved, because TeleportGroup relies on it.
    if (!leader || !TryGetEventsManager(call)) return;

    const bool toPlayer = call.Lower(0) == "player";
    const NetworkedPimlet* target = toPlayer ? TryResolveGroupTarget(*leader, call) : nullptr;
    if (toPlayer && !target) return;
    // A null target can only mean a preset place here, as a failed player lookup has already
    // returned.
    const std::optional<Destination> destination = target ? InFrontOf(*target) : TryResolvePlace(call);
    if (!destination) return;

    // The radius follows the destination: "tpgroup 2 10" has it at index 1, "tpgroup player 4 10"
    // at index 2.
    const size_t radiusIndex = toPlayer ? 2 : 1;
    const auto radius =
        radiusIndex < call.args.size() ? call.Number(radiusIndex, 0, FLT_MAX) : DEFAULT_GROUP_TELEPORT_RADIUS;
    if (!radius)
        return call.Reply("Invalid radius '{}' — must be a positive number of meters.", call.args[radiusIndex]);
    TeleportGroup(GatherGroup(*leader, *radius, target), *destination, *radius, call);
}

void TeleportCommands::CmdSaveLocation(const CommandCall& call) {
    const NetworkedPimlet* self = TryGetRequesterPimlet(call);
    if (!self) return;
    // All the words make up the name, and lower case lets the lookup in tploc match however it is
    // typed.
    const std::string name = call.args.empty() ? std::string(DEFAULT_SAVED_LOCATION) : ToLower(call.Rest());
    const auto earlier = std::ranges::find(m_savedLocations, name, &Destination::label);
    // Kept as a flag because emplace_back may move the list and invalidate the iterator, which the
    // reply could then no longer test. A known name is overwritten in place and keeps its position
    // in the list.
    const bool replaces = earlier != m_savedLocations.end();
    Destination& saved = replaces ? *earlier : m_savedLocations.emplace_back();
    saved = {name, self->Object().Position(), self->Object().Rotation()};
    call.Reply("OK: Location '{0}' {1} at {2}. 'tploc {0}' to come back (until the server restarts).", name,
               replaces ? "replaced" : "saved", DescribePosition(saved.position));
}

void TeleportCommands::ListSavedLocations(const CommandCall& call) const {
    call.reply(m_savedLocations.empty() ? "No saved location. 'saveloc [name]' saves where you stand."
                                        : "Saved locations:");
    for (const Destination& saved : m_savedLocations)
        call.Reply("  {}: {}", saved.label, DescribePosition(saved.position));
}

void TeleportCommands::CmdTeleportLocation(const CommandCall& call) const {
    if (call.args.empty()) return ListSavedLocations(call);
    // A last argument that is an integer names the mover, but only after at least one other:
    // "tploc market square 7" sends player 7 to "market square", while "tploc 7" looks for a
    // location called "7".
    const bool namesMover = call.args.size() > 1 && call.Integer(call.args.size() - 1);
    const NetworkedPimlet* mover = namesMover ? TryResolvePimlet(call.args.back(), call) : TryGetRequesterPimlet(call);
    if (!mover) return;

    // Rebuilds the name without the mover's id, in the lower case in which it was saved.
    const std::string name = ToLower(Join(std::span(call.args).first(call.args.size() - (namesMover ? 1 : 0)), " "));
    const auto saved = std::ranges::find(m_savedLocations, name, &Destination::label);
    if (saved == m_savedLocations.end()) return call.Reply("No location '{}'. 'tploc' lists them.", name);
    TryTeleport(*mover, {fmt::format("'{}'", name), saved->position, saved->rotation}, call);
}

} // namespace pimlet
