/*
 * Handles the admin commands for announcements, events, flight, disguises and bots. Each public
 * handler checks its arguments and the managers it needs, answers through the CommandCall and
 * returns at the first problem. The work itself goes to singletons such as PimletSpawner and
 * PimletBotManager, or to callbacks held in AdminHooks, so no state is kept here. The helpers in
 * the unnamed namespace do the parsing, the reporting and the changes for one command each.
 */
#include "chat/admin/commands/event_commands.h"

#include "avatar/networked_pimlet.h"
#include "avatar/pimlet_spawner.h"
#include "chat/admin/admin_hooks.h"
#include "chat/admin/events_manager.h"
#include "chat/admin/player_lookup.h"
#include "chat/admin/server_command_processor.h"
#include "chat/bots/pimlet_bot_manager.h"
#include "chat/chat_manager.h"
#include "core/catalogues/prop_disguise_database.h"
#include "engine/base/text.h"

namespace pimlet {
namespace {

constexpr int DEFAULT_EMOTE_PERCENT = 50;

void StartConcert(const std::string& song, const CommandCall& call) {
    const auto& restartConcert = AdminHooks::Get().restartConcert;
    if (!restartConcert) return call.Reply("ERROR: No StageManagerV2 found in the scene.");
    const bool started = restartConcert(song);
    // Without a song, false is reported as a concert already playing. With one, the same false may
    // also mean that no title matched, so the last reply names both causes.
    if (IsBlank(song)) return call.reply(started ? "OK: Concert (re)started." : "ERROR: A concert is already playing.");
    if (started) return call.Reply("OK: Concert started with '{}'.", song);
    call.Reply("ERROR: A concert is already playing, or no song matches '{}'.", song);
}

void StartTrain(const CommandCall& call) {
    const auto& resetTrain = AdminHooks::Get().resetTrain;
    if (!resetTrain) return call.Reply("ERROR: No TrainParent found in the scene.");
    resetTrain();
    call.Reply("OK: Train reset.");
}

// Expects a lower-case word. An empty result is no error: CmdSuperSaiyan then tries the word as
// 'all' or as a player.
std::optional<SuperSaiyanAction> ParseFlightAction(const std::string& word) {
    if (word == "on" || word == "true" || word == "enable") return SuperSaiyanAction::On;
    if (word == "off" || word == "false" || word == "stop" || word == "disable") return SuperSaiyanAction::Off;
    if (word == "toggle") return SuperSaiyanAction::Toggle;
    if (word == "noclip") return SuperSaiyanAction::NoClip;
    return std::nullopt;
}

std::vector<std::string> GetPropKeys(const PropDisguiseDatabase& props) {
    std::vector<std::string> keys;
    for (const PropDisguiseData& prop : props.Props()) keys.push_back(prop.Key);
    return keys;
}

void ReportProps(const PimletSpawner& spawner, const CommandCall& call) {
    const auto disguised = std::ranges::count_if(NetworkedPimlet::All(), [](const NetworkedPimlet* pimlet) {
        return pimlet->PropDisguiseId() != PropDisguiseDatabase::NONE;
    });
    call.Reply(
        "/prop is {}, {} player(s) disguised. Usage: props on|off, props all [prop|off], props <clientId> [prop|off]",
        spawner.PropDisguisesEnabled() ? "ON" : "OFF", disguised);
}

// Changes only the permission for /prop. Disguises already worn are not touched here, which is why
// the reply points to 'props all off'.
void AllowProps(PimletSpawner& spawner, bool allowed, const CommandCall& call) {
    spawner.SetPropDisguisesEnabled_Server(allowed);
    call.reply(allowed ? "OK: /prop is ON, players can disguise themselves."
                       : "OK: /prop is OFF. Disguised players stay so ('props all off' turns everyone back), /prop off "
                         "still works.");
    Log::Info("[CMD] /prop disguises {}", allowed ? "enabled" : "disabled");
}

// A null prop takes the disguise off.
void Disguise(NetworkedPimlet& target, const PropDisguiseData* prop, const CommandCall& call) {
    const int32_t id = prop ? prop->Id : PropDisguiseDatabase::NONE;
    // A target that already has this disguise is left alone and gets no message, so 'props all
    // off' does not bother players who wear none.
    if (id == target.PropDisguiseId()) return;
    target.SetPropDisguise_Server(id);
    const Connection* owner = ActiveOwner(target);
    // A pimlet without an active owner, such as a bot, keeps its new disguise; there is just
    // nobody to tell.
    if (!owner) return;
    ServerCommandProcessor::SendChatReply(
        *owner, prop ? fmt::format("An admin turned you into {}! Type {}prop off to be a Pimlet again.",
                                   prop->DisplayName, call.chatPrefix)
                     : "An admin turned you back into a Pimlet.");
}

// Takes the target from argument 0 and the prop from argument 1. The choice is settled before any
// target is touched, so an unknown prop changes nobody. 'props all' draws random props, and 'props
// all off' removes every disguise.
void DisguisePlayers(const PropDisguiseDatabase& props, const CommandCall& call) {
    const std::string choice = call.Lower(1);
    const bool random = choice.empty();
    const bool back = choice == "off" || choice == "none" || choice == "pimlet";
    const PropDisguiseData* prop = random || back ? nullptr : props.TryGetByKey(choice);
    // The prop is null for a random choice, for a removal and for an unknown key; only the last is
    // an error.
    if (!random && !back && !prop) {
        return call.Reply("Unknown prop '{}'. Props: {}", call.args[1], Join(GetPropKeys(props), ", "));
    }

    std::vector<NetworkedPimlet*> targets = NetworkedPimlet::All();
    // For a single target the list shrinks to one entry, which is null if the player could not be
    // resolved.
    if (call.Lower(0) != "all") {
        targets = {TryResolvePimlet(call.args[0], call)};
        if (!targets.front()) return;
    }
    // The random prop is drawn inside the loop, so each target gets its own draw, made with its
    // current disguise id.
    for (NetworkedPimlet* target : targets)
        Disguise(*target, random ? props.GetRandom(target->PropDisguiseId()) : prop, call);
    call.Reply("OK: {} player(s) turned {}.", targets.size(),
               back ? "back into Pimlets" : "into " + (prop ? prop->DisplayName : "a random prop"));
}

// Centres the bots on the requester's pimlet and hands on its facing. Without one, as for a
// command from the console, the centre stays empty and the reply speaks of the spawn. The
// percentage arrives as 0 to 100 and is passed on as a fraction: 50 becomes 0.5.
void SetBots(int count, int percent, bool dance, const CommandCall& call) {
    const NetworkedPimlet* self = call.requester ? NetworkedPimlet::Find(call.requester->ClientId()) : nullptr;
    const auto center = self ? std::optional(self->Object().Position()) : std::nullopt;
    const Quat facing = self ? FromYaw(self->Object().Yaw()) : Quat{};
    const auto spawned = PimletBotManager::Instance().SetBotCount(count, percent / 100.0f, center, dance, facing);
    // Empty means that the server has not started, and must be ruled out before the count is read
    // below. A count of 0 is a valid result.
    if (!spawned) return call.Reply("ERROR: server not started.");

    const char* place = self ? "around you" : "around the spawn";
    if (dance) {
        call.Reply("OK: {} bots dancing in sync in a square {}{}.", *spawned, place,
                   *spawned < count ? fmt::format(" (only room for {} here)", *spawned) : "");
    } else {
        call.Reply("OK: {} bots ({}% spamming emotes, new ones {}).{}", *spawned, percent, place,
                   count > PimletBotManager::MAX_BOTS ? " That is the most that one server carries." : "");
    }
    Log::Info("[CMD] Bots set to {} ({}% emote spammers)", *spawned, percent);
}

} // namespace

void CmdBroadcastMessage(const CommandCall& call) {
    if (call.args.empty()) return call.Reply("Usage: msg <text>");
    if (!ChatManager::Instance()) return call.Reply("ERROR: ChatManager not available.");
    // The reply and the log use the shortened text too, so the admin sees what the players were
    // sent.
    const std::string text = ShortenUtf16(call.Rest(), ChatText::MAX_ANNOUNCEMENT_LENGTH);
    BroadcastAnnouncement(text);
    call.Reply("OK: Announcement sent to all players: \"{}\"", text);
    Log::Info("[CMD] Broadcast: {}", text);
}

void CmdConnectionMessage(const CommandCall& call) {
    ChatManager* chat = ChatManager::Instance();
    if (!chat) return call.Reply("ERROR: ChatManager not available.");
    // Kept beside the shortened text because comparing the two tells whether anything was cut.
    const std::string typed = call.Rest();
    const std::string text = ShortenUtf16(typed, ChatText::MAX_ANNOUNCEMENT_LENGTH);
    chat->SetConnectionMessage(text);
    if (text.empty()) {
        call.Reply("OK: Connection message cleared. Nothing will show when a player connects.");
    } else {
        call.Reply("OK: Connection message set to: \"{}\"{}", text,
                   text == typed ? "" : fmt::format(" (cut to {} characters)", ChatText::MAX_ANNOUNCEMENT_LENGTH));
    }
    Log::Info("[CMD] Connection message set to: \"{}\"", text);
}

void CmdEvent(const CommandCall& call) {
    if (call.args.empty()) {
        call.Reply("Usage: event <name> [action]");
        return call.Reply("  Available: concert, train");
    }
    // The hooks run code from elsewhere in the game. An exception from one is logged and answered
    // here instead of leaving the command.
    try {
        const std::string name = call.Lower(0);
        if (name == "concert") return StartConcert(call.Rest(1), call);
        if (name == "train") return StartTrain(call);
        call.Reply("Unknown event '{}'. Available: concert, train.", name);
    } catch (const std::exception& error) {
        Log::Error("[CMD] event {} failed: {}", call.Rest(), error.what());
        call.Reply("EXCEPTION OCCURED!!! Check server log.");
    }
}

// Arguments may come in any order: '3 noclip' and 'noclip 3' mean the same. Of several actions or
// players the last one counts, and 'all' overrides a named player. A word that fits none of these
// and resolves to no player ends the command before anything is sent.
void CmdSuperSaiyan(const CommandCall& call) {
    EventsManager* events = EventsManager::Instance();
    if (!events) return call.Reply("ERROR: EventsManager not available.");

    std::optional<SuperSaiyanAction> action;
    const NetworkedPimlet* target = nullptr;
    bool everybody = false;
    for (const std::string& argument : call.args) {
        if (const auto named = ParseFlightAction(ToLower(argument))) {
            action = named;
        } else if (EqualsIgnoreCase(argument, "all")) {
            everybody = true;
        } else {
            target = TryResolvePimlet(argument, call);
            if (!target) return;
        }
    }
    if (everybody) {
        // The default differs by scope: without an action everybody is switched on, so all are
        // sent the same state, while a single player is toggled.
        events->RpcClient_SetSuperSaiyanAll(action.value_or(SuperSaiyanAction::On));
        return call.Reply("Super Saiyan: all players.");
    }

    if (!target) target = TryGetRequesterPimlet(call);
    if (!target) return;
    const Connection* owner = ActiveOwner(*target);
    if (!owner) return call.Reply("Cannot target {}: no active owner connection.", NameAndId(*target));
    events->RpcClient_SetSuperSaiyan(*owner, action.value_or(SuperSaiyanAction::Toggle));
    // Players who target themselves get no reply here. The console has a null requester, so it
    // does get one.
    if (owner != call.requester) call.Reply("Super Saiyan: {}.", NameAndId(*target));
}

void CmdProps(const CommandCall& call) {
    PimletSpawner* spawner = PimletSpawner::Instance();
    const PropDisguiseDatabase* props = PropDisguiseDatabase::Instance();
    if (!spawner || !props || props->Props().empty()) {
        return call.Reply("ERROR: PimletSpawner or the prop database not available.");
    }
    const std::string first = call.Lower(0);
    if (first.empty()) return ReportProps(*spawner, call);
    // The switches are tested before the targets, so 'props off' withdraws the permission and is
    // never read as a player's name.
    if (first == "on" || first == "enable") return AllowProps(*spawner, true, call);
    if (first == "off" || first == "disable") return AllowProps(*spawner, false, call);
    DisguisePlayers(*props, call);
}

void CmdBots(const CommandCall& call) {
    // The dance flag is removed from a copy of the call, so it may stand anywhere while the
    // numbers keep fixed positions: 'bots --dance 70 80' leaves 70 at index 0 and 80 at index 1.
    CommandCall numbers = call;
    const bool dance = 0 < std::erase_if(numbers.args, [](const std::string& argument) {
                           return EqualsIgnoreCase(argument, "--dance") || EqualsIgnoreCase(argument, "-dance");
                       });
    if (numbers.args.empty()) {
        return call.Reply("Bots: {}. Usage: bots <count> [emote%] [--dance]", PimletBotManager::Instance().BotCount());
    }
    const auto count = numbers.Integer(0, 0);
    if (!count) {
        return call.Reply(
            "Usage: bots <count> [emote%] [--dance]  (e.g. 'bots 70' or 'bots 70 80', 'bots 0' removes them)");
    }
    // Only a missing percentage falls back to the default. One that is out of range gives an empty
    // result and is refused below, so a mistyped value does not quietly become 50.
    const auto percent = numbers.args.size() > 1 ? numbers.Integer(1, 0, 100) : DEFAULT_EMOTE_PERCENT;
    if (!percent) return call.Reply("emote% must be between 0 and 100.");
    SetBots(*count, *percent, dance, call);
}

} // namespace pimlet
