// The administration console's Unix-domain socket. Whoever may open the file has full access, so it is created for its
// owner alone. Nothing here ever waits: a console that is slow, silent or gone cannot hold up the server.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pimlet {

class ConsoleSocket {
public:
    static constexpr size_t MAX_LINE_SIZE = 16 * 1024;
    static constexpr size_t MAX_UNREAD_REPLIES = 4 * 1024 * 1024;
    // One more pushes out the session that has sent nothing for longest.
    static constexpr size_t MAX_CLIENTS = 32;

    // May be kept to answer in a later frame: the session stays open until its last copy is gone, and a session that
    // has closed meanwhile takes the answer to nobody.
    using Replier = std::function<void(const std::string& line)>;
    using LineHandler = std::function<void(const std::string& line, const Replier& reply)>;

    ConsoleSocket();
    ~ConsoleSocket();

    // Logs the outcome. It takes over the path only from a socket that nobody listens on.
    bool Open(const std::filesystem::path& path);
    // Removes the socket file, if this object made it.
    void Close();
    bool IsOpen() const { return m_listener >= 0; }

    // Greets new consoles, runs the lines that have arrived, and sends what it can of the replies.
    void Poll(const LineHandler& handle);

private:
    class Client;

    void Listen(const std::filesystem::path& path);
    void PushOutIdlest();

    int m_listener = -1;
    std::filesystem::path m_path;
    uint64_t m_inode = 0;
    bool m_acceptFailed = false;
    std::vector<std::unique_ptr<Client>> m_clients;
};

} // namespace pimlet
