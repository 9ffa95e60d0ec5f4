/*
 * Turns a byte stream into lines and back. Send writes a line out in full, while Receive collects
 * bytes in a buffer that may hold part of a line or several, and takes one line off its front.
 * Nothing is thrown on a broken connection; it shows as an empty result from Receive.
 */
#include "drive/line_channel.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace pimlet::drive {

LineChannel::~LineChannel() {
    close(m_socket);
}

void LineChannel::Send(std::string_view head, std::string_view tail) {
    const std::string line = std::string(head).append(tail) + '\n';
    for (size_t sent = 0; sent < line.size();) {
        // The flag turns a write to a closed connection into an error instead of a SIGPIPE.
        const ssize_t count = send(m_socket, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
        // An interrupted call falls through and tries the same bytes again; a partial write
        // continues after what was sent.
        if (count < 0 && errno != EINTR) return; // the next Receive tells
        if (count > 0) sent += static_cast<size_t>(count);
    }
}

std::optional<std::string> LineChannel::Receive(int timeoutMilliseconds) {
    size_t end = 0;
    // A line already in the buffer is returned without touching the socket.
    while ((end = m_received.find('\n')) == std::string::npos) {
        pollfd readable{m_socket, POLLIN, 0};
        // The limit starts anew for each read, not for the line as a whole.
        if (poll(&readable, 1, timeoutMilliseconds) <= 0) return std::nullopt;
        char buffer[4096];
        const ssize_t count = read(m_socket, buffer, sizeof buffer);
        if (count <= 0) return std::nullopt;
        m_received.append(buffer, static_cast<size_t>(count));
    }
    std::string line = m_received.substr(0, end);
    // Whatever followed the newline stays for the next call.
    m_received.erase(0, end + 1);
    return line;
}

} // namespace pimlet::drive
