// An operator at the administration console's socket. Nothing here waits: the test lets the server run in between.
#pragma once

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace pimlet {

class ConsoleClient {
public:
    explicit ConsoleClient(const std::filesystem::path& path)
        : m_socket(socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)) {
        sockaddr_un address{.sun_family = AF_UNIX};
        path.native().copy(address.sun_path, sizeof address.sun_path - 1);
        m_closed = connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0;
    }
    ~ConsoleClient() { close(m_socket); }
    ConsoleClient(const ConsoleClient&) = delete;
    ConsoleClient& operator=(const ConsoleClient&) = delete;

    // False when the socket takes no more.
    bool Send(std::string_view text) const {
        return send(m_socket, text.data(), text.size(), MSG_NOSIGNAL) == std::ssize(text);
    }
    void EndInput() const { shutdown(m_socket, SHUT_WR); }

    // Everything that has arrived so far.
    const std::string& Received() {
        char buffer[4096];
        ssize_t size = 0;
        while ((size = recv(m_socket, buffer, sizeof buffer, 0)) > 0) m_received.append(buffer, size);
        m_closed |= size == 0 || errno != EAGAIN;
        return m_received;
    }

    bool IsClosed() {
        Received();
        return m_closed;
    }

private:
    int m_socket;
    std::string m_received;
    bool m_closed;
};

} // namespace pimlet
