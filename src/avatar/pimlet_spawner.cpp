/*
 * Spawns avatars on the server. When a client has loaded the start scenes, the server asks it for
 * its character; the client answers through SendCharacterData, and SpawnCharacter checks that
 * answer before SpawnPimlet builds the avatar. Bots skip the exchange and enter at SpawnPimlet
 * without an owner. The spawn and despawn signals keep the online count up to date.
 */
#include "avatar/pimlet_spawner.h"

#include "avatar/look/skin_manager.h"
#include "avatar/networked_pimlet.h"
#include "chat/chat_manager.h"
#include "core/saves/save_utils.h"
#include "engine/content/fields.h"
#include "engine/net/network_manager.h"

namespace pimlet {

const PimletSkinDatabase* PimletSpawner::SkinDatabase() {
    return SkinManager::Database();
}

// Looks through the connection's objects instead of keeping a flag, so a client whose avatar is
// gone may spawn again. Empty references are skipped.
bool PimletSpawner::OwnsPimlet(const Connection& connection) {
    return std::ranges::any_of(connection.OwnedObjects(),
                               [](const Ref<SceneObject>& object) { return object && object->Get<NetworkedPimlet>(); });
}

void PimletSpawner::Describe(Fields& fields) {
    fields("spawns", m_spawns);
}

void PimletSpawner::OnCreate() {
    s_instance = this;
}

void PimletSpawner::OnEnable() {
    NetworkManager* network = NetworkManager::Instance();
    if (!network) return Log::Warning("PimletSpawner cannot work, because the network manager was not found");
    // Enabling can happen more than once. Dropping the earlier handler first keeps a client from
    // being asked twice.
    network->Server().OnClientLoadedStartScenes.Disconnect(this);
    network->Server().OnClientLoadedStartScenes.Connect(
        this, [this](Connection& client) { RpcAskCharacterData_Client(client); });
}

void PimletSpawner::OnStartServer() {
    OnSpawned.Connect(this, [this](NetworkedPimlet&, const std::string&) { RefreshOnlineCount(); });
    OnDespawned.Connect(this, [this](NetworkedPimlet&, int clientId) {
        RefreshOnlineCount();
        m_ignoredRequests.Forget(clientId);
    });
    Network().Server().OnRemoteConnectionState.Connect(this, [](Connection& client, RemoteConnectionState state) {
        const NetworkedPimlet* avatar = NetworkedPimlet::Find(client.ClientId());
        // A client that stops before it has an avatar leaves no line in the log, as there is no
        // user name to write.
        if (state == RemoteConnectionState::Stopped && avatar) {
            Log::Info("[Players] Left {}({}): {}", avatar->UserName(), client.ClientId(), client.EndReason());
        }
    });
    RefreshOnlineCount();
    m_propDisguisesEnabled = SaveUtils::LoadOr(PROP_DISGUISES_ENABLED_KEY, true);
}

// Undoes the connections of OnStartServer, so that a later start does not double them.
void PimletSpawner::OnStopServer() {
    OnSpawned.Disconnect(this);
    OnDespawned.Disconnect(this);
    Network().Server().OnRemoteConnectionState.Disconnect(this);
}

void PimletSpawner::RefreshOnlineCount() {
    m_onlinePlayerCount = NetworkedPimlet::HumanPlayerCount();
}

void PimletSpawner::SetPropDisguisesEnabled_Server(bool enabled) {
    if (!RequireServer()) return;
    m_propDisguisesEnabled = enabled;
    // Saved so that the next OnStartServer reads the same choice back; with nothing saved,
    // disguises are allowed.
    SaveUtils::Save(PROP_DISGUISES_ENABLED_KEY, enabled);
}

void PimletSpawner::SendCharacterData() {
    const auto [skinId, userName] = SkinManager::Instance()->GetSkinAndUsername();
    RpcSpawnCharacter_Server(skinId, userName);
}

// Any client may make this call at any time, not just when asked, so the connection, the skin and
// the name are all checked here. An inactive connection or one that already has an avatar is
// refused.
void PimletSpawner::SpawnCharacter(Connection& sender, int32_t skinId, const std::string& requestedName) {
    const int clientId = sender.ClientId();
    if (!sender.IsActive()) {
        return m_ignoredRequests.Write(clientId, "Ignored spawn request from an inactive connection (client {})",
                                       clientId);
    }
    if (OwnsPimlet(sender))
        return m_ignoredRequests.Write(clientId, "Ignored duplicate spawn request from client {}", clientId);
    const PimletSkinData* skin = SkinDatabase() ? SkinDatabase()->GetSkinOrDefault(skinId) : nullptr;
    if (!skin) return Log::Error("There is no skin to spawn client {} with", sender.ClientId());

    const SceneObject* spawn = NextSpawn();
    const Node& authored = skin->Template.Authored();
    // Without a spawn point the avatar stands where the skin's template was authored, or at the
    // default position if the template gives none.
    const Vec3 position = spawn ? spawn->Position() : authored["at"].Or(Vec3{});
    const Quat rotation = spawn ? spawn->Rotation() : authored["turn"].Or(Quat{});
    // The chat's connection message is sent only once the avatar exists.
    if (!SpawnPimlet(*skin, ChatText::SanitizeUserName(requestedName), position, rotation, &sender)) return;
    if (ChatManager* chat = ChatManager::Instance()) chat->SendConnectionMessageTo(sender);
}

// The name is used as given; only the names that clients send are sanitised, in SpawnCharacter.
NetworkedPimlet* PimletSpawner::SpawnBot_Server(const PimletSkinData& skin, const std::string& userName, Vec3 position,
                                                Quat rotation) {
    return RequireServer() ? SpawnPimlet(skin, userName, position, rotation, nullptr) : nullptr;
}

// Takes the spawn points in turn: with three of them the indices run 0, 1, 2, 0. The test for an
// empty list also prevents a remainder by zero. The result can be null for an empty reference too,
// which SpawnCharacter treats like having no spawn points.
SceneObject* PimletSpawner::NextSpawn() {
    if (m_spawns.empty()) return nullptr;
    return m_spawns[std::exchange(m_nextSpawnIndex, (m_nextSpawnIndex + 1) % m_spawns.size())].Get();
}

// Returns null if the pool gives nothing or gives an object without a NetworkedPimlet, which is
// destroyed so that it does not linger. A null owner makes a bot. The skin is set before Spawn, so
// the object already has it when it goes onto the network; the name follows in the Init call,
// which runs on the server as well.
NetworkedPimlet* PimletSpawner::SpawnPimlet(const PimletSkinData& skin, const std::string& userName, Vec3 position,
                                            Quat rotation, Connection* owner) {
    NetServer& server = Network().Server();
    SceneObject* object = server.TakeFromPool(std::string(skin.Template.Name()), position, rotation);
    NetworkedPimlet* avatar = object ? object->Get<NetworkedPimlet>() : nullptr;
    if (!avatar) {
        if (object) object->Destroy();
        return nullptr;
    }

    avatar->SetSkin_Server(skin);
    server.Spawn(*object, owner);
    // A crowd of bots is logged by whoever asked for it.
    if (owner) Log::Info("[Players] Spawned {}({})", userName, avatar->ClientId());
    avatar->RpcClient_ServerLocally_Init(userName);
    return avatar;
}

} // namespace pimlet
