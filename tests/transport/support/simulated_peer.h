// A started manager on the simulated network, with a record of everything that it has reported.
#pragma once

#include <gmock/gmock.h>

#include "transport/nerivo_manager.h"
#include "transport/support/simulated_network.h"

namespace nerivo::test {

inline const EndPoint SERVER = At("10.0.0.1", 7770);
inline const EndPoint CLIENT = At("10.0.0.2", 4000);
inline const EndPoint STRANGER = At("10.0.0.66", 666);

struct Violation {
    EndPoint from;
    ViolationReason reason;
    std::string details{};

    bool operator==(const Violation&) const = default;
};

struct Peer {
    Peer(SimulatedNetwork& network, const EndPoint& local, NerivoConfig config = {},
         std::unique_ptr<IEventLoop> loop = nullptr)
        : manager(BoundTo(local, std::move(config)),
                  loop ? std::move(loop) : network.MakeLoop(local.Address.ToString())) {
        manager.PacketReceived.Add(
            [this](const auto& event) { received.emplace_back(event.Payload.begin(), event.Payload.end()); });
        manager.ConnectionEstablished.Add([this](const auto& event) {
            connection = event.Connection;
            story.push_back("established");
        });
        manager.ConnectionClosed.Add([this](const auto&) { story.push_back("closed"); });
        manager.ConnectionFailed.Add([this](const auto& event) {
            story.push_back(std::string(ToString(event.Reason)) + ": " + std::string(event.Message));
        });
        manager.UnhandledException.Add(
            [this](const std::exception& error) { story.push_back(std::string("threw ") + error.what()); });
        manager.ViolationDetected.Add([this](const ViolationEventArgs& event) {
            violations.push_back({event.EndPoint, event.Reason, std::string(event.Details)});
            return event.Action;
        });
        EXPECT_TRUE(manager.StartAsync());
    }

    static NerivoConfig BoundTo(const EndPoint& local, NerivoConfig config) {
        config.BindEndPoints = {local};
        config.EnableTelemetry = true;
        return config;
    }

    void Dial(const EndPoint& remote) { connection = manager.ConnectAsync(remote).Connection; }
    Status Send(const Bytes& payload, bool isReliable = true) {
        return manager.SendAsync(connection, payload, isReliable);
    }
    bool HasBanned(const EndPoint& peer) {
        return manager.Security().IsBlacklisted(manager.Security().ComputeSignature(peer));
    }

    ConnectionPtr connection; // The latest.
    std::vector<Bytes> received;
    std::vector<std::string> story;
    std::vector<Violation> violations;
    NerivoManager manager;
};

// A server and a client that have just shaken hands.
struct Pair {
    explicit Pair(const NerivoConfig& config = {}) : Pair(config, config) {}
    Pair(const NerivoConfig& serverConfig, const NerivoConfig& clientConfig)
        : server(network, SERVER, serverConfig), client(network, CLIENT, clientConfig) {
        client.Dial(SERVER);
        network.Advance(2);
    }

    // The server hears these bytes as the client's.
    void Forge(Bytes datagram) {
        network.Send(CLIENT, SERVER, std::move(datagram));
        network.Advance(1);
    }

    SimulatedNetwork network;
    Peer server;
    Peer client;
};

} // namespace nerivo::test
