// The broadcasts: what client and server tell each other without a networked object.
#pragma once

#include <cstdint>
#include <string>

#include "core/connection/disconnect_reason.h"
#include "core/connection/game_version.h"
#include "engine/net/wire.h"

namespace pimlet {

// Of the echo test, in both directions.
struct ChatMsg {
    static constexpr uint8_t BROADCAST_ID = 1;

    std::string Text;

    void Serialize(auto& wire) { wire(Text); }
};

struct DisconnectNoticeBroadcast {
    static constexpr uint8_t BROADCAST_ID = 2;

    DisconnectReason Reason = DisconnectReason::None;
    std::string Detail;

    void Serialize(auto& wire) { wire(Reason, Detail); }
};

// The form of these two must never change: it is how games of any age learn that they are too old.
struct VersionRequestBroadcast {
    static constexpr uint8_t BROADCAST_ID = 3;

    uint8_t Major = 0;
    uint8_t Minor = 0;
    uint8_t Patch = 0;

    void Serialize(auto& wire) { wire(Major, Minor, Patch); }
};

struct VersionResultBroadcast {
    static constexpr uint8_t BROADCAST_ID = 4;

    VersionStatus Status = VersionStatus::UpToDate;
    std::string RequiredVersion;

    void Serialize(auto& wire) { wire(Status, RequiredVersion); }
};

// From the server to each client that has loaded the town, before its avatar spawns: the identity under which the
// client keeps its leaderboard entry for this server, whatever address it came by, and a challenge made for this
// connection alone, which the client's proof of its entry must answer. Older clients ignore it. With them, how many
// pairs the server reads from one offer: a server from before sends nothing there, and reads a single proof only.
struct ServerIdentityBroadcast {
    static constexpr uint8_t BROADCAST_ID = 5;

    std::string ServerId;
    std::string Challenge;
    Trailing<uint8_t> PairsRead;

    void Serialize(auto& wire) { wire(ServerId, Challenge, PairsRead); }
};

} // namespace pimlet
