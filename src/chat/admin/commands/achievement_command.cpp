/*
 * Lists achievements, and has a player's client unlock or relock them. CmdAchievement sorts out
 * the aliases and hands the remaining words to SetUnlocked, which takes a client ID off the end
 * and turns the rest into IDs with TryResolveAchievements. That splits at commas and resolves each
 * piece by index or, through FindByName, by name. A piece that does not resolve is answered where
 * it fails and comes back as an empty result, on which the callers just stop.
 */
#include "chat/admin/commands/achievement_command.h"

#include "avatar/networked_pimlet.h"
#include "chat/admin/player_lookup.h"
#include "core/game_manager.h"
#include "engine/base/enum_names.h"
#include "engine/base/text.h"

namespace pimlet {
namespace {

using Ids = std::vector<AchievementId>;

constexpr int ACHIEVEMENT_COUNT = static_cast<int>(AchievementId::COUNT);

// Relies on the IDs running from 0 to COUNT - 1 without gaps.
Ids AllIds() {
    Ids ids;
    for (int index = 0; index < ACHIEVEMENT_COUNT; ++index) ids.push_back(static_cast<AchievementId>(index));
    return ids;
}

const AchievementData* GetAchievementData(AchievementId id) {
    const GameManager* game = GameManager::Instance();
    return game ? game->AchievementDataList().Find(id) : nullptr;
}

std::string GetAchievementTitle(AchievementId id) {
    const AchievementData* data = GetAchievementData(id);
    // Without data the enum's name stands in, so that a reply can still name the achievement.
    if (!data) return std::string(EnumName(id));
    return data->Title.empty() ? data->DisplayTitle() : data->Title;
}

// Case, spaces and punctuation do not count: "Race 1", "race_1" and "RACE-1" all become "race1".
// Decoding first lets a letter of several bytes be judged as one.
std::string NormalizeAchievementName(std::string_view text) {
    std::u32string characters = DecodeUtf8(ToLower(text));
    std::erase_if(characters, [](char32_t character) { return !IsLetter(character) && !IsDigit(character); });
    return EncodeUtf8(characters);
}

std::string Numbered(AchievementId id) {
    return fmt::format("{}: {}", static_cast<int>(id), EnumName(id));
}

std::string Listed(const Ids& ids, const std::function<std::string(AchievementId)>& describe) {
    std::vector<std::string> descriptions;
    for (const AchievementId id : ids) descriptions.push_back(describe(id));
    return Join(descriptions, ", ");
}

void ListAchievements(const CommandCall& call) {
    call.Reply("Achievements (index: ID - title [rank]):");
    for (const AchievementId id : AllIds()) {
        if (const AchievementData* data = GetAchievementData(id)) {
            call.Reply("  {} - {} [{}{}]", Numbered(id), GetAchievementTitle(id), EnumName(data->Rank),
                       data->Hidden ? ", secret" : "");
        } else {
            call.Reply("  {}", Numbered(id));
        }
    }
    call.Reply("Usage: achievement unlock|lock <a|all> [clientId], achievement reset [clientId]");
}

// Those whose name or title is the text, or else those that contain it.
Ids FindByName(const std::string& text) {
    const std::string wanted = NormalizeAchievementName(text);
    Ids exact, partial;
    // A text without letters or digits becomes empty, and every name contains the empty string. It
    // would match them all, so it is made to match none.
    for (const AchievementId id : wanted.empty() ? Ids{} : AllIds()) {
        const std::string name = NormalizeAchievementName(EnumName(id));
        const std::string title = NormalizeAchievementName(GetAchievementTitle(id));
        if (name == wanted || title == wanted) exact.push_back(id);
        if (name.find(wanted) != name.npos || title.find(wanted) != title.npos) partial.push_back(id);
    }
    // An exact match wins, so that an achievement whose name begins another's can still be chosen:
    // between "race1" and "race10", "race1" is not ambiguous.
    return exact.empty() ? partial : exact;
}

std::optional<AchievementId> TryResolveOne(const std::string& piece, const CommandCall& call) {
    // A whole number is an index and is not looked for in names or titles.
    if (const auto index = ParseNumber<int>(piece)) {
        if (*index >= 0 && *index < ACHIEVEMENT_COUNT) return static_cast<AchievementId>(*index);
        call.Reply("Invalid achievement index {} (0-{}). Use 'achievement list' to see them.", *index,
                   ACHIEVEMENT_COUNT - 1);
        return std::nullopt;
    }
    const Ids matches = FindByName(piece);
    if (matches.size() == 1) return matches.front();
    if (matches.empty()) {
        call.Reply("No achievement matches '{}'. Use 'achievement list' to see them.", piece);
    } else {
        const auto describe = [](AchievementId id) {
            return fmt::format("{} ({})", Numbered(id), GetAchievementTitle(id));
        };
        call.Reply("'{}' is ambiguous, did you mean: {}?", piece, Listed(matches, describe));
    }
    return std::nullopt;
}

std::string DescribeChoice(const Ids& ids) {
    if (ids.size() == 1) return fmt::format("'{}'", GetAchievementTitle(ids.front()));
    // The IDs hold no duplicates, so an equal count means that all are there.
    return fmt::format("{}{} achievements", std::ssize(ids) == ACHIEVEMENT_COUNT ? "all " : "", ids.size());
}

void SetUnlocked(std::vector<std::string> words, bool unlocked, const CommandCall& call) {
    // "unlock 3" is achievement 3 for the requester, and "unlock 3 12" is achievement 3 for client
    // 12. A number as the last of several words is taken for the client, so "unlock race 1" asks
    // for "race" on client 1, while "unlock race1" names one achievement.
    const bool namesTarget = words.size() > 1 && ParseNumber<int>(words.back());
    NetworkedPimlet* target = namesTarget ? TryResolvePimlet(words.back(), call) : TryGetRequesterPimlet(call);
    if (!target) return;
    if (namesTarget) words.pop_back();

    const std::string selector = Join(words, " ");
    if (IsBlank(selector)) {
        return call.Reply(
            "Usage: achievement {} <a|all> [clientId]  (a = index, ID or title, comma-separated for several; "
            "'achievement list' to see them)",
            call.Lower(0));
    }
    const Ids ids = TryResolveAchievements(selector, call);
    if (ids.empty()) return;
    if (target->IsBot()) return call.Reply("Bots have no achievements (nothing is saved for them).");
    // The change is carried out by the owner's client, so there must be a connection to send it
    // to.
    const Connection* owner = ActiveOwner(*target);
    if (!owner)
        return call.Reply("Cannot change the achievements of {}: no active owner connection.", NameAndId(*target));

    target->RpcClient_SetAchievementsUnlocked(*owner, ids, unlocked);
    const char* verb = unlocked ? "Unlocked" : "Relocked";
    call.Reply("OK: {} {} for {}.", verb, DescribeChoice(ids), NameAndId(*target));
    Log::Info("[CMD] {} achievements [{}] for {}", verb,
              Listed(ids, [](AchievementId id) { return std::string(EnumName(id)); }), NameAndId(*target));
}

} // namespace

Ids TryResolveAchievements(const std::string& selector, const CommandCall& call) {
    Ids ids;
    for (const std::string& untrimmed : Split(selector, ',')) {
        const std::string piece = Trim(untrimmed);
        if (piece.empty()) continue;
        // "3,all" means everything, but in "zzz,all" the first piece is resolved first, and ends
        // the command if nothing matches it.
        if (piece == "*" || EqualsIgnoreCase(piece, "all")) return AllIds();
        const auto id = TryResolveOne(piece, call);
        // One bad piece cancels the whole list, so that no part of it is applied.
        if (!id) return {};
        if (std::ranges::find(ids, *id) == ids.end()) ids.push_back(*id);
    }
    if (ids.empty()) call.Reply("No achievement given. Use 'achievement list' to see them.");
    return ids;
}

void CmdAchievement(const CommandCall& call) {
    const std::string action = call.Lower(0);
    if (action.empty() || action == "list" || action == "ls") return ListAchievements(call);

    // There is at least one argument here, since an absent first one gives an empty action and has
    // returned above.
    std::vector<std::string> words(call.args.begin() + 1, call.args.end());
    if (action == "unlock" || action == "give") return SetUnlocked(words, true, call);
    if (action == "lock" || action == "relock" || action == "remove") return SetUnlocked(words, false, call);
    // Makes "reset 12" read as "all 12", the form that "lock" takes, with the client ID still
    // last.
    words.insert(words.begin(), "all");
    if (action == "unlockall") return SetUnlocked(words, true, call);
    if (action == "reset" || action == "lockall") return SetUnlocked(words, false, call);
    call.Reply(
        "Unknown action '{}'. Usage: achievement [list] | unlock <a|all> [clientId] | lock <a|all> [clientId] | reset "
        "[clientId]",
        call.args[0]);
}

} // namespace pimlet
