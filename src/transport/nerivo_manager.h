// One end of the datagram protocol: a server has one, a client has one. It owns the sockets and a thread, and that
// thread owns all protocol state. Other threads reach it through a queue, and hear from it through the events.
//
// Operations that end in Async may be called from any thread, handlers included, except that starting, stopping and
// disposing are for one controlling thread. A send that returns Ok has been accepted, not yet put on the wire.
#pragma once

#include <list>

#include "transport/protocol/connection_maintenance.h"
#include "transport/protocol/ingress_engine.h"
#include "transport/protocol/nat_punch.h"
#include "transport/protocol/protocol_context.h"
#include "transport/status.h"
#include "transport/util/handover_queue.h"

namespace nerivo {

class NerivoManager : public NerivoEvents {
public:
    struct ConnectResult {
        Status Outcome;
        ConnectionPtr Connection{}; // Pending until the peer answers.
    };

    // Binds nothing yet. Throws std::invalid_argument or std::out_of_range for a configuration that cannot work.
    explicit NerivoManager(NerivoConfig config, std::unique_ptr<IEventLoop> loop = MakeAsioEventLoop());
    // A handler that destroys its own manager ends the program here, as a thread cannot join itself.
    ~NerivoManager() { Dispose(); } // NOLINT(bugprone-exception-escape)

    // Succeeds if any end point binds, and raises ConnectionFailed for each that does not.
    Status StartAsync();

    // Carries out what was queued, then joins the thread: no handler runs afterwards. Connections stay registered and
    // their peers are not told. A stopped manager can be started again; a disposed one cannot.
    void StopAsync();
    void Dispose();
    bool IsRunning() const { return m_isStarted; }
    Ticks Now() const { return m_loop->Now(); }

    ConnectResult ConnectAsync(const EndPoint& remote);

    // Both copy the bytes. A raw datagram is sent as it is, and is not paced.
    Status SendAsync(const ConnectionPtr& connection, ByteView payload, bool isReliable);
    Status SendRawAsync(const EndPoint& target, ByteView datagram);

    // Tells the peer once, and drops whatever it has not acknowledged.
    Status DisconnectAsync(const ConnectionPtr& connection);

    NerivoConfig Config() const;

    // Changes the manager's copy of the configuration. Time-outs, rate limits and the like stay as they were copied.
    void Reconfigure(const std::function<void(NerivoConfig&)>& change);

    // Runs the work on the manager's thread and waits for it: the way to look into connections from outside a handler.
    void Invoke(const std::function<void()>& work) { m_loop->Invoke(work); }

    const nerivo::Telemetry& Telemetry() const { return m_context.Telemetry; }
    ConnectionManager& Connections() { return m_context.Connections; }
    SecurityProvider& Security() { return m_context.Security; }

    // Where the running manager is bound, with the ports that the system chose.
    std::vector<EndPoint> LocalEndPoints() const;

private:
    struct Command {
        enum class Kind { SendReliable, SendUnreliable, SendRaw, Disconnect };

        Kind kind;
        ConnectionPtr connection;
        EndPoint target{};
    };

    bool OpenSockets();
    void Bind(const EndPoint& local);
    ConnectResult Connect(const EndPoint& remote);
    Status CheckSize(size_t length, bool& isReliable) const;
    void Submit(Command command, ByteView bytes = {});
    void RunCommands(size_t limit);
    void Run(const Command& command, ByteView bytes);
    void Send(NerivoConnection& connection, ByteView payload, bool isReliable);
    bool IsSuperseded(const NerivoConnection& connection) const;

    const std::unique_ptr<IEventLoop> m_loop;
    mutable std::mutex m_configMutex; // Held to write the configuration, and to read it from other threads.
    ProtocolContext m_context;
    ConnectionMaintenance m_maintenance;
    const bool m_isSegmentingEnabled;
    const size_t m_maximumUnsegmentedPayload;

    std::atomic<bool> m_isStarted = false;
    bool m_isDisposed = false;
    std::list<IngressEngine> m_ingressEngines;
    std::list<NatPunch> m_natPunches;
    HandoverQueue<Command> m_commands;
    HandoverQueue<Command>::Batch m_runningCommands;
    size_t m_nextCommand = 0; // Of the running batch.
};

} // namespace nerivo
