// The log lines of one kind of refusal to a remote sender. A hostile client can repeat a request hundreds of times a
// second, so each sender gets the first line in each second, and then, as that second ends, one line that says how many
// followed. A sender is a client, or an address where one machine may hold many connections.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/base/log.h"

namespace pimlet {

class RefusalLog {
public:
    static constexpr double WINDOW_SECONDS = 1;

    explicit RefusalLog(LogLevel level);
    RefusalLog(const RefusalLog&) = delete;
    RefusalLog& operator=(const RefusalLog&) = delete;
    ~RefusalLog();

    // Every log's counts whose second is over, once a frame, so that a count comes while it is news.
    static void WriteDueCounts();

    template <class... Args>
    void Write(int sender, fmt::format_string<Args...> format, Args&&... args) {
        WriteFrom(ClientName(sender), format, std::forward<Args>(args)...);
    }
    // `sender` as the count line names it, "client 7" or an address.
    template <class... Args>
    void WriteFrom(const std::string& sender, fmt::format_string<Args...> format, Args&&... args) {
        if (Admits(sender)) WriteFirst(sender, fmt::vformat(format, fmt::make_format_args(args...)));
    }

    // Writes what is still counted, when the sender has gone.
    void Forget(int sender) { Forget(ClientName(sender)); }
    void Forget(const std::string& sender);

private:
    struct Window {
        double start = 0;
        int followed = 0;
        std::string first;
    };

    static std::string ClientName(int sender) { return fmt::format("client {}", sender); }
    bool Admits(const std::string& sender);
    void WriteFirst(const std::string& sender, std::string line);
    void WriteCount(const std::string& sender, const Window& window) const;
    void FlushAll();
    void WriteDue(double now);

    LogLevel m_level;
    std::unordered_map<std::string, Window> m_senders;
};

} // namespace pimlet
