// The log lines of one kind of refusal to a remote sender. A hostile client can repeat a request hundreds of times a
// second, so each sender gets the first line in each second, and then, as that second ends, one line that says how many
// followed.
#pragma once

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
        if (Admits(sender)) WriteFirst(sender, fmt::vformat(format, fmt::make_format_args(args...)));
    }

    // Writes what is still counted, when the sender has gone.
    void Forget(int sender);

private:
    struct Window {
        double start = 0;
        int followed = 0;
        std::string first;
    };

    bool Admits(int sender);
    void WriteFirst(int sender, std::string line);
    void WriteCount(int sender, const Window& window) const;
    void FlushAll();
    void WriteDue(double now);

    LogLevel m_level;
    std::unordered_map<int, Window> m_senders;
};

} // namespace pimlet
