/*
 * Drives the client's update badge through good, broken and refused manifests, served by a small
 * HTTP server in the test itself. Clicking the version makes the client ask; the test then accepts
 * that request, answers it with the case's status and body, and waits for the text the badge
 * should show. One client goes through the cases in turn, so each starts from what the last one
 * left behind.
 */
#include <gmock/gmock.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "play/fixture/town.h"

namespace pimlet::play {
namespace {

using namespace testing;

// Listens on loopback, and answers a request only when it is told to.
class ManifestServer {
public:
    ManifestServer() {
        // Bounds the wait in accept: if no request comes within 30 s, accept fails, the read loop
        // ends at once and Answer returns an empty string, which fails the caller's check instead
        // of hanging.
        const timeval patience{30, 0};
        setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        socklen_t length = sizeof m_address;
        auto* address = reinterpret_cast<sockaddr*>(&m_address);
        if (bind(m_socket, address, length) != 0 || listen(m_socket, 4) != 0) throw std::runtime_error("cannot listen");
        // The port was left 0, so bind picked a free one; this reads it back for Address.
        getsockname(m_socket, address, &length);
    }
    ~ManifestServer() { close(m_socket); }

    std::string Address() const { return fmt::format("http://127.0.0.1:{}/latest.json", ntohs(m_address.sin_port)); }

    // Returns the request.
    std::string Answer(int status, std::string_view body) const {
        const int client = accept(m_socket, nullptr, nullptr);
        std::string request;
        for (char byte; !request.ends_with("\r\n\r\n") && read(client, &byte, 1) == 1;) request += byte;
        const std::string reply =
            fmt::format("HTTP/1.0 {} -\r\nContent-Length: {}\r\n\r\n{}", status, body.size(), body);
        // MSG_NOSIGNAL turns a write to a closed connection into an error, where SIGPIPE would end
        // the whole test program.
        send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
        close(client);
        return request;
    }

private:
    int m_socket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in m_address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
};

TEST(UpdateCheck, TheBadgeReportsWhatTheManifestSays) {
    const ManifestServer server;
    Town town;
    Player ann = town.Launch("Ann", {"--manifest-url", server.Address()});
    ann.Do("menu");

    // The client is at 4.3.0. The manifest's 4.10.0 counts as newer because 10 > 3 as numbers,
    // though as text it sorts first; an older version reads as up to date.
    const struct {
        int status;
        const char *body, *shown;
    } cases[] = {
        {200, R"({"version": "4.3.0", "size": 1})", "Up to date"},
        {200, R"({"size": 1})", "Couldn't check for updates"},
        {200, R"({"version": "4.2.9"})", "Up to date"},
        {200, R"({"version": "soon"})", "Couldn't check for updates"},
        {200, R"({"version": "4.2.9"})", "Up to date"},
        {200, R"({"version": " 4.4.0"})", "Couldn't check for updates"},
        {200, "<html>", "Couldn't check for updates"},
        {404, R"({"version": "9.0.0"})", "Couldn't check for updates"},
        {200, R"({"version": "4.10.0"})", "4.3.0 → 4.10.0"},
    };
    for (const auto& [status, body, shown] : cases) {
        SCOPED_TRACE(body);
        // Were the second click to ask too, its request would take the next case's answer.
        ann.Click("v4.3.0");
        ann.Click("v4.3.0");
        EXPECT_THAT(server.Answer(status, body), StartsWith("GET /latest.json?t=6390"));
        // The answer arrives in real time, in which the game's clock races.
        ann.WaitFor(shown, 3000);
        ann.Wait(2);
    }
    ann.Photograph("update_available");
    EXPECT_TRUE(ann.HasLogged(fmt::format("[Updater] Couldn't read {}: unexpected answer", server.Address())));
}

} // namespace
} // namespace pimlet::play
