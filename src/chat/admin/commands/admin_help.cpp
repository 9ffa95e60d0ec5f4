/*
 * Answers the admin help command from one table of sections. CmdHelp cleans the query and takes
 * the first case that fits: no query gives an index in chat or the full list on the console, the
 * beginning of a section's name gives that section, and anything else is tried against the single
 * commands. Chat gets rich lines with the command prefix, the console plain ones without it. The
 * layout of sections and entries is left to ChatHelp, and the lines go out through the call's own
 * reply.
 */
#include "chat/admin/commands/admin_help.h"

#include "chat/admin/commands/teleport_commands.h"
#include "chat/commands/chat_help.h"
#include "engine/base/text.h"

namespace pimlet {
namespace {

// The table is only text to display: an entry here does not make a command work, and a command
// whose syntax changes needs its line changed too. The order of the sections is the order in which
// they are shown and in which CmdHelp tries their names.
const std::vector<ChatHelp::Section>& HelpSections() {
    // Built on the first call and then kept, so the references handed out stay valid. One
    // description is put together with fmt::format at that moment: it takes the default radius
    // from the teleport commands, so that the help follows when the constant changes.
    static const std::vector<ChatHelp::Section> s_helpSections{
        {"Moderation",
         {
             {"list [name]", "List the connected players (only those whose name contains [name])"},
             {"whois <id|name>",
              "IP, version, connection time, points, rank... of a player (name = a unique part of it)"},
             {"rename <id|name> <new name>", "Change a player's name for everyone (their save keeps the old one)"},
             {"kick <clientId> [reason]", "Kick a player by their connection ID (they see the reason)"},
             {"setplaytime <id|name> <minutes>", "Testing: set the play time in a player's save"},
             {"setminigame <id|name> <points>", "Testing: set the mini game points in a player's save"},
         }},
        {"Teleport",
         {
             {"tp <targetId>", "Teleport yourself to a player"},
             {"tp <sourceId> <targetId>", "Teleport one player to another"},
             {"tphere <targetId>", "Teleport a player to you"},
             {"tpplace [index] [clientId]",
              "Teleport yourself (or a player) to a preset location (no index = list them)"},
             {"tpgroup <index> [radius]",
              fmt::format("Teleport yourself + every player within [radius] m (default {}) to a preset location",
                          TeleportCommands::DEFAULT_GROUP_TELEPORT_RADIUS)},
             {"tpgroup player <id> [radius]", "Same, but to a player"},
             {"saveloc [name]",
              "(chat only) Save where you stand under a name (default: 'here'), until the server restarts"},
             {"tploc [name] [clientId]", "Teleport yourself (or a player) to a saved location (no name = list them)"},
         }},
        {"Events",
         {
             {"msg <text>",
              "Announce something to all players: a banner on their screen, a chime and a bold message in the chat"},
             {"connectmsg [text]",
              "Set the message shown when a player connects, up to 200 characters (no text = clear, kept across "
              "restarts)"},
             {"event <name> [action]", "Start a game event. Events: concert [song|bonus], train"},
             {"supersaiyan [clientId|all] [on|off]",
              "Flight mode (noclip-style, still collides): camera-steered, Jump = up, Crouch = down, Sprint = boost. "
              "No action = toggle"},
             {"supersaiyan [clientId|all] noclip", "Same flight, going through everything (again = normal flight)"},
             {"props [on|off]",
              "Show / allow / forbid /prop disguises (kept across restarts; off keeps current disguises)"},
             {"props all [prop|off]",
              "Disguise every player (random prop each, or that prop), off = everyone back to a Pimlet"},
             {"props <clientId> [prop|off]", "Same for one player"},
             {"bots [count] [emote%] [--dance]",
              "Load test: set the number of bots around you (console: spawn), default 50% spam emotes; --dance = "
              "square + synced Tabbo dance"},
         }},
        {"Achievements",
         {
             {"achievement [list]", "List the achievements (index, ID, title)"},
             {"achievement unlock <a|all> [clientId]",
              "Unlock achievement(s) for you or a player. a = index, ID or title, a unique part is enough (e.g. 'tabbo "
              "arc', 'race1'), comma-separated for several"},
             {"achievement lock <a|all> [clientId]", "Relock achievement(s)"},
             {"achievement reset [clientId]", "Relock all the achievements"},
         }},
        {"Houses",
         {
             {"houses", "List the player houses (owner, furniture, players inside)"},
             {"expropriate <houseId>", "Take a house back from its owner (the furniture stays for the next owner)"},
             {"resethouse <houseId>", "Put a house back to its default furniture (the owner keeps it)"},
             {"mails <houseId>", "List the letters to the owner of a house (moderation)"},
             {"mailclear <houseId>", "Delete every letter to the owner of a house"},
             {"givehouse <houseId> <player>",
              "Give a free house to a connected player (id or name), without the rank and 'inside' checks"},
         }},
        {"Server",
         {
             {"status", "Server status (players, uptime, frame rate, memory, scheduled restart)"},
             {"restart [tickrate] [in <minutes>]",
              "Restart the server, same tick rate if none given; 'in N' = chat countdown first (type it twice to "
              "confirm)"},
             {"restart cancel", "Cancel a scheduled restart"},
             {"quit", "Gracefully shut down the server (type it twice to confirm)"},
             {"minversion [min] [warning]",
              "Show / set the oldest client versions allowed / considered up to date (until restart)"},
             {"newidentity",
              "Only when the log says that the server's identity cannot be read: give the server a new one (every "
              "returning player gets a new leaderboard entry; the damaged one is kept in the save file)"},
             {"help [command|section]", "The commands; with a name, only those starting with it, or a whole section"},
             {"logout", "(chat only) Drop your admin privileges"},
         }},
    };
    return s_helpSections;
}

// The short answer for chat. One line goes out for each section, so the six sections make eight
// lines with the title and the hint.
void ShowIndex(const CommandCall& call) {
    call.reply(ChatHelp::Title("Admin commands", true));
    for (const auto& section : HelpSections()) call.reply(ChatHelp::IndexLine(section, call.Prefix(), true));
    // The one argument fills all four {0}: with the prefix "/" the examples read "/help tp" and
    // "/help houses".
    const std::string hint = fmt::format(
        "{0}help <command or section> for the details (e.g. {0}help tp, {0}help houses), {0}help players for "
        "everyone's commands",
        call.Prefix());
    call.reply(ChatHelp::Hint(hint, true));
}

// The prefix is empty and the rich format is off because CmdHelp comes here only for a call
// without a requester.
void ShowEverything(const CommandCall& call) {
    call.Reply("Available commands:");
    for (const auto& section : HelpSections()) ChatHelp::AppendSection(section, "", false, call.reply);
}

void ShowMatchingCommands(const std::string& query, bool rich, const CommandCall& call) {
    bool found = false;
    for (const auto& section : HelpSections()) {
        for (const auto& entry : section.Entries) {
            if (!entry.Matches(query)) continue;
            // The title waits for the first match, so that a query without one gets just the line
            // at the end. Matches from several sections come under the same title.
            if (!found) call.reply(ChatHelp::Title(fmt::format("Commands starting with '{}'", query), rich));
            found = true;
            call.reply(ChatHelp::FormatEntry(entry, call.Prefix(), rich));
        }
    }
    if (!found) call.Reply("No command or section starts with '{}'. Type '{}help' for the list.", query, call.Prefix());
}

} // namespace

void CmdHelp(const CommandCall& call) {
    // The requester alone decides the format: a chat command has one, the console has none.
    const bool rich = call.requester != nullptr;
    const std::string query = ChatHelp::CleanQuery(call.Rest());
    // An empty query must be dealt with first: every name starts with the empty string, so the
    // loop below would answer with the first section.
    if (query.empty()) return rich ? ShowIndex(call) : ShowEverything(call);

    for (const auto& section : HelpSections()) {
        // Sections go before commands, and case is ignored. "tp" begins no section and falls
        // through to the commands; "houses" and "event" are commands too, but give the whole
        // Houses and Events sections. The first match in the table wins, so a later section whose
        // name begins like an earlier one's needs a query long enough to tell them apart.
        if (ToLower(section.Name).starts_with(ToLower(query))) {
            return ChatHelp::AppendSection(section, call.Prefix(), rich, call.reply);
        }
    }
    ShowMatchingCommands(query, rich, call);
}

} // namespace pimlet
