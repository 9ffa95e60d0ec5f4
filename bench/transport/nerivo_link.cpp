/*
 * Runs a server and a client in one process over loopback, for measuring the transport. The server
 * echoes reliable messages, which the client times one at a time, and only counts unreliable ones.
 * The constructor returns once the client has connected; the same bell then ends each ping-pong
 * run.
 */
#include "link.h"
#include "transport/nerivo_manager.h"

namespace bench {
namespace {

using namespace nerivo;

void Require(const Status& status) {
    if (!status) throw std::runtime_error(status.Message);
}

// The game's own limits are the library's defaults.
NerivoConfig Configuration(bool gameLimits) {
    // Port 0 lets the system pick a free port, which the constructor reads back from
    // LocalEndPoints.
    NerivoConfig config{.BindEndPoints = {{*IpAddress::Parse("127.0.0.1"), 0}}};
    if (!gameLimits) config.Security = {.MaximumPacketsPerSecond = 0, .MaximumBytesPerSecond = 0};
    return config;
}

class NerivoLink final : public Link {
public:
    explicit NerivoLink(bool gameLimits) : m_server(Configuration(gameLimits)), m_client(Configuration(gameLimits)) {
        m_server.PacketReceived.Add([this](const PacketReceivedEventArgs& event) {
            if (!event.IsReliable) return CountUnreliable();
            Require(m_server.SendAsync(event.Connection, event.Payload, true));
        });
        m_client.PacketReceived.Add([this](const PacketReceivedEventArgs& event) { OnEcho(event.Payload); });
        m_client.ConnectionEstablished.Add([this](const auto&) { m_done.Ring(); });
        Require(m_server.StartAsync());
        Require(m_client.StartAsync());
        m_connection = m_client.ConnectAsync(m_server.LocalEndPoints().front()).Connection;
        m_done.Await();
    }

    std::vector<double> PingPong(ByteView message, size_t count) override {
        m_remaining = count;
        m_roundTrips.reserve(count);
        // Only the first ping is sent here. OnEcho sends the next one after each echo, so a count
        // of 3 gives three round trips and then one ring.
        Ping(message);
        m_done.Await();
        return std::exchange(m_roundTrips, {});
    }

    void SendBurst(ByteView message) override {
        for (int i = 0; i < BURST; ++i) Require(m_client.SendAsync(m_connection, message, false));
        AwaitBurst();
    }

private:
    void Ping(ByteView message) {
        m_pingTime = Clock::now();
        Require(m_client.SendAsync(m_connection, message, true));
    }

    void OnEcho(ByteView message) {
        m_roundTrips.push_back(MicrosecondsSince(m_pingTime));
        --m_remaining > 0 ? Ping(message) : m_done.Ring();
    }

    // Members are destroyed in reverse order, so both managers go before the bell and the timings
    // that their handlers use.
    Bell m_done;
    size_t m_remaining = 0;
    Clock::time_point m_pingTime;
    std::vector<double> m_roundTrips;
    ConnectionPtr m_connection;
    NerivoManager m_server;
    NerivoManager m_client;
};

} // namespace

std::unique_ptr<Link> MakeNerivoLink(bool gameLimits) {
    return std::make_unique<NerivoLink>(gameLimits);
}

} // namespace bench
