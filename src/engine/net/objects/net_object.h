// The framework's record of one networked object: its id, its owner, and its networked components in the order by
// which messages name them. The components keep it alive.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/net/net_component.h"

namespace pimlet {

class NetTransform;

class NetObject : public std::enable_shared_from_this<NetObject> {
public:
    using Notifications = std::vector<std::function<void()>>;

    struct Outgoing {
        Channel channel;
        WireWriter message;
        std::optional<int> target; // every observer when empty
        int except = NO_CLIENT;
    };

    // How a client finds or makes its copy: one of the two is set.
    struct Origin {
        uint64_t sceneKey = 0;
        std::string templateName;

        void Serialize(auto& wire) { wire(sceneKey, templateName); }
    };

    static std::shared_ptr<NetObject> Create(NetworkManager& network, SceneObject& root, Origin origin,
                                             const std::vector<NetComponent*>& components);
    static std::shared_ptr<NetObject> Of(const NetComponent& component) { return component.m_netObject; }
    static void WriteAddress(WireWriter& wire, const NetComponent& component);

    uint32_t Id() const { return m_id; }
    int OwnerId() const { return m_ownerId; }
    bool IsOwnedHere() const;
    bool RunsOn(NetSide side) const { return m_running[static_cast<size_t>(side)]; }
    bool IsRunning() const { return RunsOn(NetSide::Server) || RunsOn(NetSide::Client); }
    const Origin& GetOrigin() const { return m_origin; }
    bool IsFromScene() const { return m_origin.sceneKey != 0; }
    NetworkManager& Network() const;
    SceneObject* Root() const;
    NetComponent* ComponentAt(size_t index) const;
    NetTransform* StreamedTransform() const;
    // The numbers of the calls that clients can make of a component, for tools that try them all.
    static std::vector<uint8_t> ServerCallNumbers(const NetComponent& component);

    // Starting takes two steps, so that objects which start together all run before any of them hears of it.
    void Attach(NetSide side, uint32_t id, int ownerId);
    void Start(NetSide side);
    void Stop(NetSide side);
    // Forgets the id, the owner, the kept calls and every synced value.
    void Reset();

    // Until the spawn has gone out, calls wait here, so that none overtakes it.
    bool IsAnnounced() const { return m_announced; }
    void Announce();
    void Send(Outgoing call);

    void MarkChanged();
    void ForgetChanges();
    // Returns true when a change is still held back by its send interval.
    bool WriteChanges(WireWriter& wire, double now);
    void WriteAllValues(WireWriter& wire) const;
    void ReadValues(ByteSpan values, bool initial, Notifications& notifications);
    void WriteKeptCalls(WireWriter& wire) const;

    // The rest of a call message, after the object's id. The sender is null for a call from the server.
    void ReceiveCall(Connection* sender, Channel channel, WireReader& wire);

private:
    void ForEachComponent(const std::function<void(NetComponent&)>& visit) const;
    void ForEachSynced(const std::function<void(SyncedMember&)>& visit) const;

    Ref<NetworkManager> m_network;
    Ref<SceneObject> m_root;
    Origin m_origin;
    std::vector<Ref<NetComponent>> m_components;
    Ref<NetTransform> m_transform;
    std::vector<Outgoing> m_waitingCalls;
    uint32_t m_id = 0;
    int m_ownerId = NO_CLIENT;
    bool m_running[2] = {};
    bool m_started[2] = {};
    bool m_announced = false;
    bool m_changed = false;
};

} // namespace pimlet
