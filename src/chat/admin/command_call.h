// One use of an administration command: its arguments, who gave it, and the way to answer.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <fmt/core.h>

namespace pimlet {

class Connection;

struct CommandCall {
    using Replier = std::function<void(const std::string& line)>;

    std::vector<std::string> args;
    // May be kept, for an answer that comes in a later frame.
    Replier reply;
    // Null for the console.
    Connection* requester = nullptr;
    // What starts a command in chat.
    std::string chatPrefix = "/";

    template <class... Values>
    void Reply(fmt::format_string<Values...> format, Values&&... values) const {
        reply(fmt::vformat(format, fmt::make_format_args(values...)));
    }

    // What the requester types before a command: nothing on the console.
    std::string Prefix() const { return requester ? chatPrefix : ""; }

    // The arguments from that one on, joined by single spaces.
    std::string Rest(size_t first = 0) const;

    // Each is empty for an argument that is absent, or not of that kind and within the range.
    std::string Lower(size_t index) const;
    std::optional<int> Integer(size_t index, int min = INT32_MIN, int max = INT32_MAX) const;
    std::optional<float> Number(size_t index, float min, float max) const;
};

using CommandHandler = std::function<void(const CommandCall&)>;

// Rounds up to whole seconds: "1 second", "5 minutes", "1 minute 30 s".
std::string FormatDuration(double seconds);

// A banner, a chime and a chat line for every player.
void BroadcastAnnouncement(const std::string& text);

} // namespace pimlet
