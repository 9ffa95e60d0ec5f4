// Whole lines over a connected socket, which it owns.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pimlet::drive {

class LineChannel {
public:
    explicit LineChannel(int socket) : m_socket(socket) {}
    LineChannel(const LineChannel&) = delete;
    LineChannel& operator=(const LineChannel&) = delete;
    ~LineChannel();

    void Send(std::string_view head, std::string_view tail = {});
    // Nothing once the other end has gone, or stays silent for that long. A negative time has no limit.
    std::optional<std::string> Receive(int timeoutMilliseconds = -1);

private:
    int m_socket;
    std::string m_received;
};

} // namespace pimlet::drive
