// Why a connection ended.
#pragma once

#include <cstdint>

namespace pimlet {

enum class DisconnectReason : uint8_t {
    None,              // nothing yet, or the player chose to leave
    ServerUnreachable, // it ended before the server let the player in
    ConnectionLost,
    VersionTooOld, // the detail, if any, is the required version
    Kicked,        // the detail is the administrator's reason
    ServerRestarting,
    TooManyConnections, // the player's address holds as many as one may; older games show the general text
    SettingsDiffer,     // the transport found that its two ends are set up differently; the detail names the setting
};

// In UTF-16 units: what the window that shows a reason holds without scrolling, on a phone too.
inline constexpr int MAX_DISCONNECT_DETAIL_LENGTH = 200;

} // namespace pimlet
