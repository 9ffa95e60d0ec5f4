// Remote calls. Each is a member of its NetComponent, declared once with its number, rights and handler, and is sent
// by calling it:
//
//     ServerCall<int32_t> RpcServer_Vote{this, 0, From::AnyClient, &Ballot::OnVote};
//     TargetCall<bool> RpcClient_Counted{this, 1, &Ballot::OnCounted};
//     ObserversCall<std::string> RpcClient_Result{this, 2, To::Everyone | To::LateJoiners, &Ballot::OnResult};
//
// A handler takes the arguments by value or by reference; that of a server call may take the sender, a Connection&,
// first. It runs only when all arguments could be read. Numbers are unique within a component. A helper of the
// component declares calls the same way, naming itself before the handler:
//
//     ServerCall<int32_t> RpcServer_Read{&m_housing, 3, From::AnyClient, this, &Mail::OnRead};
#pragma once

#include <functional>
#include <tuple>

#include "engine/net/connection.h"
#include "engine/net/wire.h"

namespace pimlet {

class NetComponent;

// Who may send a server call.
enum class From : uint8_t { Owner, AnyClient };

// Who runs an observers call. Combine with |.
enum class To : uint8_t {
    Everyone = 0,
    AllButOwner = 1,
    ServerToo = 2,   // at once on the server; a host's client then skips it
    LateJoiners = 4, // the last call is kept for clients that get the object later
};

constexpr To operator|(To a, To b) {
    return static_cast<To>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}

// The part of a call that does not depend on its arguments.
class RemoteCall {
public:
    RemoteCall(const RemoteCall&) = delete;
    RemoteCall& operator=(const RemoteCall&) = delete;

protected:
    struct Rules {
        NetSide runsOn;
        From from = From::Owner;
        To to = To::Everyone;
    };
    using Handler = std::function<void(Connection* sender, WireReader& arguments)>;

    RemoteCall(NetComponent* component, uint8_t number, Rules rules, Handler handler);
    ~RemoteCall() = default;

    template <class... Args, class Receiver, class Method>
    static Handler Bind(Receiver* receiver, Method method) {
        return [receiver, method]([[maybe_unused]] Connection* sender, WireReader& wire) {
            [&](Args... args) {
                if (!wire(args...).Ok()) return;
                if constexpr (requires { (receiver->*method)(*sender, std::move(args)...); }) {
                    if (sender) (receiver->*method)(*sender, std::move(args)...);
                } else {
                    (receiver->*method)(std::move(args)...);
                }
            }(Args{}...);
        };
    }

    void SendToServer(Channel channel, const WireWriter& arguments) const;
    void SendToClient(const Connection* target, Channel channel, const WireWriter& arguments) const;
    void SendToOwner(const WireWriter& arguments) const;
    void SendToObservers(Channel channel, const WireWriter& arguments);

private:
    friend class NetObject;

    bool Has(To flag) const { return (static_cast<uint8_t>(m_rules.to) & static_cast<uint8_t>(flag)) != 0; }
    WireWriter Compose(const WireWriter& arguments) const;
    // Runs the handler if the rules allow it. The sender is null for a call from the server.
    void Receive(Connection* sender, WireReader& arguments) const;

    NetComponent* m_component;
    uint8_t m_number;
    Rules m_rules;
    Handler m_handler;
    // The whole message, kept for late joiners.
    WireWriter m_last;
};

// From a client to the server.
template <class... Args>
class ServerCall : public RemoteCall {
public:
    template <class Receiver, class Method>
    ServerCall(NetComponent* component, uint8_t number, From from, Receiver* receiver, Method handler)
        : RemoteCall(component, number, {.runsOn = NetSide::Server, .from = from}, Bind<Args...>(receiver, handler)) {}
    template <class Receiver, class Method>
    ServerCall(Receiver* component, uint8_t number, From from, Method handler)
        : ServerCall(component, number, from, component, handler) {}

    void operator()(const Args&... args) const { Send(Channel::Reliable, args...); }
    void Send(Channel channel, const Args&... args) const { SendToServer(channel, WireWriter()(args...)); }
};

// From the server to one client.
template <class... Args>
class TargetCall : public RemoteCall {
public:
    template <class Receiver, class Method>
    TargetCall(NetComponent* component, uint8_t number, Receiver* receiver, Method handler)
        : RemoteCall(component, number, {.runsOn = NetSide::Client}, Bind<Args...>(receiver, handler)) {}
    template <class Receiver, class Method>
    TargetCall(Receiver* component, uint8_t number, Method handler)
        : TargetCall(component, number, component, handler) {}

    void operator()(const Connection& target, const Args&... args) const { Send(target, Channel::Reliable, args...); }
    void Send(const Connection& target, Channel channel, const Args&... args) const {
        SendToClient(&target, channel, WireWriter()(args...));
    }
    // Does nothing for an object without an owner.
    void ToOwner(const Args&... args) const { SendToOwner(WireWriter()(args...)); }
};

// From the server to every client.
template <class... Args>
class ObserversCall : public RemoteCall {
public:
    template <class Receiver, class Method>
    ObserversCall(NetComponent* component, uint8_t number, To to, Receiver* receiver, Method handler)
        : RemoteCall(component, number, {.runsOn = NetSide::Client, .to = to}, Bind<Args...>(receiver, handler)) {}
    template <class Receiver, class Method>
    ObserversCall(Receiver* component, uint8_t number, To to, Method handler)
        : ObserversCall(component, number, to, component, handler) {}

    void operator()(const Args&... args) { Send(Channel::Reliable, args...); }
    void Send(Channel channel, const Args&... args) { SendToObservers(channel, WireWriter()(args...)); }
};

} // namespace pimlet
