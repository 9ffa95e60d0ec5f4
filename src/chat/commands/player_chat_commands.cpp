/*
 * Runs the slash-commands that the client can answer by itself and posts their replies in the chat
 * log. One table holds each command's help and its function, and serves both the lookup in
 * TryHandle and the listing in Help. TryHandle splits a line into a command word and arguments,
 * runs the matching function and hands its text to Reply. A line it does not handle gives false,
 * which leaves it to the server.
 */
#include "chat/commands/player_chat_commands.h"

#include "avatar/networked_pimlet.h"
#include "chat/admin/server_command_processor.h"
#include "chat/commands/chat_help.h"
#include "chat/commands/housing_commands.h"
#include "chat/commands/prop_command.h"
#include "chat/commands/update_command.h"
#include "chat/ui_chat_log.h"
#include "core/catalogues/hat_database.h"
#include "core/game_manager.h"
#include "engine/base/text.h"

namespace pimlet {
namespace {

// An administrator's /help is answered by the server, unless it asks for this list.
constexpr std::string_view HELP_PLAYERS = "players";
constexpr const char* NOT_AVAILABLE = "Not available yet.";

// The first word of the usage in Help is also the word that TryHandle looks for, so changing the
// usage can rename the command.
struct Command {
    ChatHelp::Entry Help;
    // Gives the reply. Null for a command that runs on the server.
    std::string (*Run)(const std::string& arguments);
};

std::string Played(const std::string&) {
    const NetworkedPimlet* pimlet = GameManager::LocalPimlet();
    if (!pimlet) return "Playtime unavailable.";
    // Whole minutes only, as the integer division drops the rest: 3725 seconds are 62 minutes,
    // shown as "1h 02min".
    const auto minutes = static_cast<int64_t>(pimlet->PlayTimeSeconds()) / SECONDS_PER_MINUTE;
    return fmt::format("You have played for {}h {:02}min.", minutes / 60, minutes % 60);
}

std::string Afk(const std::string& arguments) {
    NetworkedPimlet* pimlet = GameManager::LocalPimlet();
    if (!pimlet) return NOT_AVAILABLE;
    // The reply quotes the message that GoAfk gives back, not the one that was typed.
    const std::string message = pimlet->GoAfk(arguments);
    if (message.empty()) return "You are now AFK.";
    return fmt::format("You are now AFK. Message shown to nearby players: \"{}\"", message);
}

std::string Unstuck(const std::string&) {
    NetworkedPimlet* pimlet = GameManager::LocalPimlet();
    if (!pimlet) return NOT_AVAILABLE;
    pimlet->Unstuck_Client();
    return "Unstuck: teleported to safety.";
}

std::string HideNames(const std::string&) {
    NetworkedPimlet::SetNamesHidden(!NetworkedPimlet::NamesHidden());
    return NetworkedPimlet::NamesHidden() ? "Name tags hidden. Type /hidenames again to show them."
                                          : "Name tags shown.";
}

std::string Hat(const std::string& arguments) {
    NetworkedPimlet* pimlet = GameManager::LocalPimlet();
    if (!pimlet) return NOT_AVAILABLE;
    // A bare /hat also ends here and gets the usage line.
    if (!EqualsIgnoreCase(arguments, "off") && !EqualsIgnoreCase(arguments, "none")) return "Usage: /hat off";
    if (pimlet->HatId() == HatDatabase::NONE) return "You are not wearing a hat.";
    pimlet->RequestHat(HatDatabase::NONE);
    return "Hat taken off.";
}

// Declared ahead because the table needs its address, while its body goes through the table.
std::string Help(const std::string& arguments);

// Help lists the commands in this order. An empty description keeps "help" itself out of the list,
// though it can still be run. "roll" and "me" are listed but have no function here, so TryHandle
// passes them on.
const Command COMMANDS[] = {
    {{"help", ""}, Help},
    {{"played", "Show your total play time"}, Played},
    {{"afk [message]", "Go AFK; the message is shown to players who come near until you're back"}, Afk},
    {{"unstuck", "Teleport to safety if you're stuck (same as the pause menu button)"}, Unstuck},
    {{"hidenames", "Hide or show the name tags above the players"}, HideNames},
    {{"roll [max]", "Roll a random number from 1 to max (100 by default), shown to nearby players"}, nullptr},
    {{"hat off", "Take off the hat you got from an area (Halloween pumpkin...)"}, Hat},
    {{"prop [name|off|list]", "Disguise yourself as a prop (random without a name), \"off\" to be a Pimlet again"},
     PropCommand::Prop},
    {{"house [release]", "Show your house, or give it up"}, HousingCommands::House},
    {{"where [name]", "Find a player: the house or building they are in. Without a name, everyone indoors"},
     HousingCommands::Where},
    {{"update", "Check for a new version of the game, and install it (Windows)"}, UpdateCommand::CheckUpdate},
    {{"me <action>", "Roleplay an action, e.g. \"/me drinks tea\" shows \"* YourName drinks tea\""}, nullptr},
};

std::string Help(const std::string& arguments) {
    std::string query = ChatHelp::CleanQuery(arguments);
    // The word that gives an administrator this list is not a filter, so it counts as no query.
    if (EqualsIgnoreCase(query, HELP_PLAYERS)) query.clear();

    std::vector<std::string> lines{ChatHelp::Title("Commands", true)};
    for (const Command& command : COMMANDS) {
        // The start of a name is enough: "/help h" shows hidenames, hat and house.
        if (command.Help.Description.empty() || !command.Help.Matches(query)) continue;
        lines.push_back(ChatHelp::FormatEntry(command.Help, PlayerChatCommands::PREFIX, true));
    }
    // The title is always the first line, so a single line means that nothing matched.
    if (lines.size() == 1) return fmt::format("No command starts with \"{}\". Type /help for the list.", query);
    if (query.empty()) lines.push_back(ChatHelp::Hint("/help <command> shows only that one", true));
    return Join(lines, "\n");
}

} // namespace

bool PlayerChatCommands::TryHandle(std::string_view message) {
    if (!message.starts_with(PREFIX)) return false;
    const std::string line = Trim(message.substr(PREFIX.size()));
    // Without a space, find returns npos, and the limit makes the whole line the word and leaves
    // the arguments empty. "/Hat  off" gives "hat" and "off", and a lone "/" gives an empty word
    // that no command has.
    const size_t wordEnd = std::min(line.find(' '), line.size());
    const std::string word = ToLower(line.substr(0, wordEnd));
    const std::string arguments = Trim(line.substr(wordEnd));
    const bool isAdmin = ServerCommandProcessor::IsLocalPlayerAdmin();
    // Must come before the lookup, which would find "help" in the table and answer an
    // administrator here.
    if (word == "help" && isAdmin && !EqualsIgnoreCase(arguments, HELP_PLAYERS)) return false;

    // The whole word must match, unlike in Help, so "/hid" does not run hidenames.
    const auto command = std::ranges::find(COMMANDS, word, [](const Command& entry) { return entry.Help.Name(); });
    if (command == std::end(COMMANDS) || !command->Run) return false;
    Reply(command->Run(arguments));
    return true;
}

void PlayerChatCommands::Reply(std::string_view text) {
    // An empty text posts nothing, so a command can return one to stay silent.
    if (!text.empty()) UIChatLog::Post(fmt::format("[System] {}", text));
}

} // namespace pimlet
