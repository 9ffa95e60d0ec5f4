/*
 * Answers /house and /where through hooks that the housing plugs in, and says so when the ones it
 * tests for are missing. Giving up a house takes two calls, with the time of the first held in
 * process-wide state. For /where, the players other than bots are gathered with their whereabouts
 * and handed to Search. That sorts them by name and lists either those indoors or the best matches
 * for the query.
 */
#include "chat/commands/housing_commands.h"

#include "avatar/networked_pimlet.h"
#include "core/game_manager.h"
#include "core/progress_manager.h"
#include "engine/base/process_wide.h"
#include "engine/base/text.h"

namespace pimlet {
namespace {

using Players = std::vector<HousingCommands::Player>;

constexpr size_t WHERE_MAX_LINES = 15;
constexpr double HOUSE_RELEASE_CONFIRM_WINDOW = 10;
constexpr const char* NOT_AVAILABLE = "Not available yet.";

ProcessWide<HousingCommands::Hooks> s_hooks;
ProcessWide<std::optional<double>> s_houseReleaseAskTime;

std::string Release(int house) {
    // The earlier time is taken out before it is tested, so one question can be confirmed only
    // once. Asked at 100, a repeat at 109 releases the house, while a repeat at 111 asks again and
    // counts from 111.
    const std::optional<double> askTime = std::exchange(*s_houseReleaseAskTime, std::nullopt);
    if (askTime && Clock::UnscaledTime() - *askTime <= HOUSE_RELEASE_CONFIRM_WINDOW) {
        s_hooks->requestRelease();
        return "Giving up your house...";
    }
    *s_houseReleaseAskTime = Clock::UnscaledTime();
    return fmt::format(
        "Give up house #{} for good? Its furniture stays for the next owner. Type /house release again to confirm.",
        house);
}

std::string Describe(const HousingCommands::Player& player) {
    return fmt::format("{}: {}", player.isLocal ? "You" : player.userName, player.whereabouts.description);
}

// Those whose name is the query, else those whose name starts with it, else those whose name holds it.
Players BestMatches(const Players& players, const std::string& query) {
    Players equal, starting, containing;
    // A name equal to the query lands in all three lists, and the narrowest list that isn't empty
    // wins. For "ANN" among Ann, Anna and Joanna the result is Ann alone; without Ann it is Anna,
    // and without both it is Joanna. The query must already be in upper case, as the names are
    // raised before comparing.
    for (const auto& player : players) {
        const std::string name = ToUpper(player.userName);
        if (name == query) equal.push_back(player);
        if (name.starts_with(query)) starting.push_back(player);
        if (name.find(query) != name.npos) containing.push_back(player);
    }
    return !equal.empty() ? equal : !starting.empty() ? starting : containing;
}

std::string ListMatches(const Players& matches, const std::string& query) {
    if (matches.empty())
        return fmt::format("Nobody named \"{}\" is online. Open the player list to see who is.", query);
    if (matches.size() == 1) return Describe(matches.front());

    std::string reply = fmt::format("{} players match \"{}\"", matches.size(), query);
    // With 20 matches, the first 15 names go on one line without their whereabouts, followed by
    // dots.
    if (matches.size() > WHERE_MAX_LINES) {
        reply += ", type more of the name: ";
        for (size_t i = 0; i < WHERE_MAX_LINES; ++i) reply += matches[i].userName + ", ";
        return reply + "...";
    }
    reply += ":";
    for (const auto& match : matches) reply += "\n  " + Describe(match);
    return reply;
}

std::string ListIndoors(Players players) {
    // Counted before the others are dropped, so that the heading can say "3 of 12".
    const size_t playerCount = players.size();
    std::erase_if(players, [](const auto& player) { return !player.whereabouts.isIndoors; });
    if (players.empty()) return "Everybody is in the city right now. Type /where <name> to find someone.";
    // The sort must be stable: players in the same place then keep the order by name that Search
    // gave them.
    std::ranges::stable_sort(players, {}, [](const auto& player) { return ToUpper(player.whereabouts.placeName); });

    std::string reply = fmt::format("Indoors ({} of {}):", players.size(), playerCount);
    for (size_t i = 0; i < std::min(players.size(), WHERE_MAX_LINES); ++i) {
        reply += fmt::format("\n  {} - {}", players[i].userName, players[i].whereabouts.description);
    }
    if (players.size() <= WHERE_MAX_LINES) return reply;
    // With 18 players indoors, 15 are listed and this line says "3 more".
    return fmt::format("{}\n  ...and {} more. Type /where <name> to find someone.", reply,
                       players.size() - WHERE_MAX_LINES);
}

} // namespace

void HousingCommands::Plug(Hooks hooks) {
    *s_hooks = std::move(hooks);
}

std::string HousingCommands::House(const std::string& arguments) {
    // Calling an empty std::function throws, so the hook is tested first. A missing hook and an
    // empty answer both end in the same reply.
    const auto ownership = s_hooks->getOwnership ? s_hooks->getOwnership() : std::nullopt;
    if (!GameManager::LocalPimlet() || !ownership) return NOT_AVAILABLE;

    const std::optional<int> house = ownership->house;
    if (EqualsIgnoreCase(arguments, "release")) return house ? Release(*house) : "You don't have a house.";
    if (!arguments.empty()) return "Usage: /house [release]";
    if (house) return fmt::format("You own house #{}. Type /house release to give it up.", *house);
    return fmt::format("You don't have a house. Visit one with a \"for sale\" sign: {} rank and above can claim one.",
                       ProgressManager::GetRankName(ownership->minimumRank));
}

std::string HousingCommands::Where(const std::string& arguments) {
    if (!s_hooks->locate) return NOT_AVAILABLE;
    Players players;
    for (const NetworkedPimlet* pimlet : NetworkedPimlet::All()) {
        if (pimlet->IsBot()) continue;
        players.push_back({pimlet->UserName(), pimlet->IsOwner(), s_hooks->locate(*pimlet)});
    }
    return Search(std::move(players), arguments);
}

std::string HousingCommands::Search(Players players, std::string query) {
    // Players may copy the brackets from "/where <name>", so "<ann>" becomes "ann". The query is
    // also repeated in the reply, where brackets could be read as markup.
    std::erase_if(query, [](char character) { return character == '<' || character == '>'; });
    std::ranges::stable_sort(players, {}, [](const Player& player) { return ToUpper(player.userName); });
    // Matching uses the upper-case query, while the reply quotes it as it was typed, apart from
    // the brackets.
    return query.empty() ? ListIndoors(std::move(players)) : ListMatches(BestMatches(players, ToUpper(query)), query);
}

} // namespace pimlet
