/*
 * Reads the arguments of a command and words its answers. The readers give an empty result instead
 * of failing, so a handler can check for absence, wrong type and range in one test.
 */
#include "chat/admin/command_call.h"

#include <cmath>

#include "chat/chat_manager.h"
#include "engine/base/text.h"

namespace pimlet {

std::string CommandCall::Rest(size_t first) const {
    // A start past the last argument is clamped to the end and gives an empty string, as a subspan
    // from beyond the size is undefined.
    return Join(std::span(args).subspan(std::min(first, args.size())), " ");
}

std::string CommandCall::Lower(size_t index) const {
    return index < args.size() ? ToLower(args[index]) : "";
}

std::optional<int> CommandCall::Integer(size_t index, int min, int max) const {
    const auto value = index < args.size() ? ParseNumber<int>(args[index]) : std::nullopt;
    return value && *value >= min && *value <= max ? value : std::nullopt;
}

std::optional<float> CommandCall::Number(size_t index, float min, float max) const {
    const auto value = index < args.size() ? ParseNumber<float>(args[index]) : std::nullopt;
    return value && *value >= min && *value <= max ? value : std::nullopt;
}

std::string FormatDuration(double seconds) {
    // The margin keeps 30 s that came out of a subtraction as 30.0000001 from reading as 31.
    const auto whole = static_cast<int64_t>(std::ceil(std::max(seconds - 1e-4, 0.0)));
    // 59.5 rounds up to 60 and reads "1 minute"; 90 reads "1 minute 30 s"; zero or less reads "0
    // seconds".
    if (whole < SECONDS_PER_MINUTE) return whole == 1 ? "1 second" : fmt::format("{} seconds", whole);
    const int64_t minutes = whole / SECONDS_PER_MINUTE, rest = whole % SECONDS_PER_MINUTE;
    const std::string minutesText = minutes == 1 ? "1 minute" : fmt::format("{} minutes", minutes);
    return rest == 0 ? minutesText : fmt::format("{} {} s", minutesText, rest);
}

void BroadcastAnnouncement(const std::string& text) {
    if (ChatManager* chat = ChatManager::Instance()) {
        chat->RpcClient_SendSystemMessage(nullptr, std::string(ChatManager::ANNOUNCEMENT_TAG) + text);
    }
}

} // namespace pimlet
