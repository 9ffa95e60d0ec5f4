// Values that the server writes and every client sees. Each is a member of its NetComponent, with a number that is
// unique among that component's synced members:
//
//     Synced<int32_t> m_hatId{this, 7, -1};
//     m_hatId.Changed.Connect(this, &Wearer::OnHatChanged); // (int32_t previous, int32_t next, NetSide side)
//
// On the server Changed fires at once. A client applies all of a tick's changes and then fires theirs; it also fires
// once for every value that an object arrives with, after the start callbacks. A host hears both sides.
#pragma once

#include <functional>

#include "engine/base/signal.h"
#include "engine/net/wire.h"

namespace pimlet {

class NetComponent;

// What the framework needs of a synced value, list, dictionary or timer.
class SyncedMember {
public:
    SyncedMember(const SyncedMember&) = delete;
    SyncedMember& operator=(const SyncedMember&) = delete;

protected:
    // Handed to Read. A host's client shares the server's value, so it is only notified and stores nothing.
    struct Delivery {
        bool store;
        bool initial;
        std::vector<std::function<void()>>& notifications;
    };

    SyncedMember(NetComponent* component, uint8_t number);
    ~SyncedMember() = default;

    virtual void WriteAll(WireWriter& wire) const = 0;
    // Writes what has changed since the last time, and forgets it.
    virtual void WriteChanges(WireWriter& wire) { WriteAll(wire); }
    virtual void Read(WireReader& wire, const Delivery& delivery) = 0;
    virtual void Reset() = 0;

    // False, with a warning, on a client. Before the object is spawned anybody may set its starting values.
    bool MayWrite() const;
    // Returns false while the object does not run on a server, when there is nobody to tell.
    bool MarkChanged();

    float m_sendInterval = 0;

private:
    friend class NetObject;

    NetComponent* m_component;
    uint8_t m_number;
    bool m_changed = false;
    double m_nextSendTime = 0;
};

template <class T>
class Synced final : public SyncedMember {
public:
    // Previous value, new value, side.
    Signal<const T&, const T&, NetSide> Changed;

    Synced(NetComponent* component, uint8_t number, T initial = {})
        : SyncedMember(component, number), m_initial(initial), m_value(initial), m_received(initial) {}

    const T& Get() const { return m_value; }
    operator const T&() const { return m_value; }

    void Set(T value) {
        if (value == m_value || !MayWrite()) return;
        const T previous = std::exchange(m_value, value);
        if (MarkChanged()) Changed(previous, value, NetSide::Server);
    }
    Synced& operator=(T value) {
        Set(std::move(value));
        return *this;
    }

    // The least time between two sends. A change goes out with the next tick that allows it.
    void SetSendInterval(float seconds) { m_sendInterval = seconds; }

private:
    void WriteAll(WireWriter& wire) const override { wire(m_value); }

    void Read(WireReader& wire, const Delivery& delivery) override {
        T next = wire.Take<T>();
        if (!wire.Ok() || (next == m_received && !delivery.initial)) return;
        if (delivery.store) m_value = next;
        T previous = std::exchange(m_received, next);
        delivery.notifications.push_back([this, previous, next] { Changed(previous, next, NetSide::Client); });
    }

    void Reset() override { m_value = m_received = m_initial; }

    T m_initial;
    T m_value;
    T m_received;
};

// What happened to a synced list or dictionary. Complete means that a client has received all of it.
enum class SyncOperation : uint8_t { Add, Set, Remove, Clear, Complete };

} // namespace pimlet
