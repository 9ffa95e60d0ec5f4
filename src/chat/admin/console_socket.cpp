#include "chat/admin/console_socket.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/base/text.h"

namespace pimlet {
namespace {

constexpr int SOCKET_FLAGS = SOCK_NONBLOCK | SOCK_CLOEXEC;
constexpr int BACKLOG = 5;
// A long script is run a part at a time, between frames.
constexpr size_t BYTES_PER_POLL = 2048;

void Check(bool succeeded) {
    if (!succeeded) throw std::system_error(errno, std::generic_category());
}

bool WouldBlock() {
    return errno == EAGAIN || errno == EINTR;
}

sockaddr_un AddressOf(const std::filesystem::path& path) {
    sockaddr_un address{.sun_family = AF_UNIX};
    if (path.empty() || path.native().size() >= sizeof address.sun_path) {
        throw std::runtime_error("the path is empty or too long for a socket");
    }
    path.native().copy(address.sun_path, sizeof address.sun_path);
    return address;
}

bool IsAbandoned(const sockaddr_un& address) {
    const int probe = socket(AF_UNIX, SOCK_STREAM | SOCKET_FLAGS, 0);
    Check(probe >= 0);
    const bool refused =
        connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 && errno == ECONNREFUSED;
    close(probe);
    return refused;
}

void RemoveStaleSocket(const std::filesystem::path& path) {
    struct stat file {};
    if (lstat(path.c_str(), &file) != 0) return;
    if (!S_ISSOCK(file.st_mode)) throw std::runtime_error("it exists and is not a socket");
    if (!IsAbandoned(AddressOf(path))) throw std::runtime_error("it is in use");
    Check(unlink(path.c_str()) == 0);
    Log::Info("[CMD] Removed stale socket file: {}", path.string());
}

uint64_t InodeOf(const std::filesystem::path& path) {
    struct stat file {};
    return lstat(path.c_str(), &file) == 0 ? file.st_ino : 0;
}

} // namespace

class ConsoleSocket::Client {
public:
    explicit Client(int descriptor) : m_descriptor(descriptor), m_lastHeard(Clock::RealTime()) {
        for (const char* line : {"=== Game Server Admin Console ===", "Type 'help' for available commands.", ""}) {
            Reply(line);
        }
    }
    ~Client() { close(m_descriptor); }

    // The end of input is not enough: a piped command still has its reply to get, and one that answers later holds a
    // copy of the way to answer.
    bool IsDone() const { return m_inputEnded && m_unsent->empty() && m_unsent.use_count() == 1; }
    double LastHeard() const { return m_lastHeard; }

    // Says why, sends what it can and takes no more.
    void PushOut(std::string_view reason) {
        Reply(std::string(reason));
        Write();
        Forsake();
    }

    void Read(const LineHandler& handle) {
        if (m_inputEnded) return;
        char buffer[BYTES_PER_POLL];
        const ssize_t size = recv(m_descriptor, buffer, sizeof buffer, 0);
        if (size < 0 && WouldBlock()) return;
        if (size <= 0) {
            m_inputEnded = true;
            return RunLine(handle);
        }
        m_lastHeard = Clock::RealTime();
        for (const char letter : std::string_view(buffer, static_cast<size_t>(size))) {
            letter == '\n' || letter == '\r' ? RunLine(handle) : m_line.push_back(letter);
            if (m_line.size() > MAX_LINE_SIZE) return GiveUp("the line is too long");
            if (m_unsent->size() > MAX_UNREAD_REPLIES) return GiveUp("it does not read its replies");
        }
    }

    void Write() {
        if (m_unsent->empty()) return;
        const ssize_t sent = send(m_descriptor, m_unsent->data(), m_unsent->size(), MSG_NOSIGNAL);
        if (sent >= 0) {
            m_unsent->erase(0, static_cast<size_t>(sent));
        } else if (!WouldBlock()) {
            // It has gone, but what it sent before is still run.
            m_unsent = std::make_shared<std::string>();
        }
    }

private:
    void Reply(const std::string& line) { *m_unsent += line + '\n'; }

    // The way to answer may be kept, and used after the session has gone: it writes to what the session sends.
    void RunLine(const LineHandler& handle) {
        handle(Trim(std::exchange(m_line, {})),
               [unsent = m_unsent](const std::string& line) { *unsent += line + '\n'; });
    }

    void GiveUp(std::string_view reason) {
        Log::Warning("[CMD] Client error: {}", reason);
        Forsake();
    }

    // Takes no more, and sends nothing more, not even a late answer.
    void Forsake() {
        m_inputEnded = true;
        m_unsent = std::make_shared<std::string>();
    }

    int m_descriptor;
    double m_lastHeard;
    std::string m_line;
    std::shared_ptr<std::string> m_unsent = std::make_shared<std::string>();
    bool m_inputEnded = false;
};

ConsoleSocket::ConsoleSocket() = default;

ConsoleSocket::~ConsoleSocket() {
    Close();
}

bool ConsoleSocket::Open(const std::filesystem::path& path) {
    try {
        RemoveStaleSocket(path);
        Listen(path);
    } catch (const std::runtime_error& error) {
        Log::Error("[CMD] Failed to start socket listener on {}: {}", path.string(), error.what());
        Close();
        return false;
    }
    Log::Info("[CMD] Command processor listening on {}", path.string());
    Log::Info("[CMD] Connect with:  nc -U {}", path.string());
    return true;
}

void ConsoleSocket::Listen(const std::filesystem::path& path) {
    const sockaddr_un address = AddressOf(path);
    m_listener = socket(AF_UNIX, SOCK_STREAM | SOCKET_FLAGS, 0);
    Check(m_listener >= 0);
    Check(bind(m_listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0);
    m_path = path;
    m_inode = InodeOf(path);
    // Nobody can connect before listen, so there is no moment at which the file is open to others.
    Check(chmod(path.c_str(), S_IRUSR | S_IWUSR) == 0);
    Check(listen(m_listener, BACKLOG) == 0);
}

void ConsoleSocket::Close() {
    for (const auto& client : std::exchange(m_clients, {})) client->Write();
    if (std::exchange(m_inode, 0) == InodeOf(m_path) && !m_path.empty()) unlink(m_path.c_str());
    if (IsOpen()) close(std::exchange(m_listener, -1));
}

// The operator must always get in, and a session that was left open is the one to go.
void ConsoleSocket::PushOutIdlest() {
    const auto idlest = std::ranges::min_element(m_clients, {}, &Client::LastHeard);
    const double idle = Clock::RealTime() - (*idlest)->LastHeard();
    (*idlest)->PushOut("Closed: the console is full, and this session had been idle longest.");
    m_clients.erase(idlest);
    Log::Warning("[CMD] The console is full ({} sessions): closed the one idle longest ({:.0f} s) for a new one",
                 MAX_CLIENTS, idle);
}

void ConsoleSocket::Poll(const LineHandler& handle) {
    // Asked first, because even an accept that finds nobody makes and drops a socket.
    pollfd listener{m_listener, POLLIN};
    while (IsOpen() && poll(&listener, 1, 0) > 0) {
        const int descriptor = accept4(m_listener, nullptr, nullptr, SOCKET_FLAGS);
        // Logged once: out of descriptors, it fails again in every frame.
        const bool failed = descriptor < 0 && !WouldBlock();
        if (!std::exchange(m_acceptFailed, failed) && failed)
            Log::Error("[CMD] Accept error: {}", std::strerror(errno));
        if (descriptor < 0) break;
        if (m_clients.size() >= MAX_CLIENTS) PushOutIdlest();
        m_clients.push_back(std::make_unique<Client>(descriptor));
    }
    for (const auto& client : m_clients) {
        client->Read(handle);
        client->Write();
    }
    std::erase_if(m_clients, [](const auto& client) { return client->IsDone(); });
}

} // namespace pimlet
