// The library's judgements of datagrams and of the peers that send them.
#pragma once

#include <string_view>

namespace nerivo {

enum class FilterResult { Allowed, Oversized, Blacklisted, RateLimited, SignatureFailure };

enum class ViolationReason {
    Timeout,
    PeerDisconnect,
    ReliableExhausted,
    Oversized,
    RateLimitExceeded,
    Malformed,
    UnknownPacket,
    // A connected peer's address and port sent a new handshake: the connection starts again under a new id. It may
    // be the peer itself, or anybody who can send from its address and port.
    Rehandshake,
    // The peer splits messages and this end puts none together: their settings differ, and nothing that the peer
    // splits would ever arrive.
    SegmentationMismatch
};

// The offending datagram is gone under all of them. A kick sends the peer nothing.
enum class ViolationAction { Ignore, Drop, Kick, KickAndBlacklist };

enum class ConnectionRejectedReason {
    BindFailed,
    SignatureRejected,
    Blacklisted,
    Timeout,
    NatTraversalFailed,
    ServerFull
};

constexpr std::string_view ToString(FilterResult result) {
    switch (result) {
        case FilterResult::Allowed: return "Allowed";
        case FilterResult::Oversized: return "Oversized";
        case FilterResult::Blacklisted: return "Blacklisted";
        case FilterResult::RateLimited: return "RateLimited";
        case FilterResult::SignatureFailure: return "SignatureFailure";
    }
    return {};
}

constexpr std::string_view ToString(ViolationReason reason) {
    switch (reason) {
        case ViolationReason::Timeout: return "Timeout";
        case ViolationReason::PeerDisconnect: return "PeerDisconnect";
        case ViolationReason::ReliableExhausted: return "ReliableExhausted";
        case ViolationReason::Oversized: return "Oversized";
        case ViolationReason::RateLimitExceeded: return "RateLimitExceeded";
        case ViolationReason::Malformed: return "Malformed";
        case ViolationReason::UnknownPacket: return "UnknownPacket";
        case ViolationReason::Rehandshake: return "Rehandshake";
        case ViolationReason::SegmentationMismatch: return "SegmentationMismatch";
    }
    return {};
}

constexpr std::string_view ToString(ConnectionRejectedReason reason) {
    switch (reason) {
        case ConnectionRejectedReason::BindFailed: return "BindFailed";
        case ConnectionRejectedReason::SignatureRejected: return "SignatureRejected";
        case ConnectionRejectedReason::Blacklisted: return "Blacklisted";
        case ConnectionRejectedReason::Timeout: return "Timeout";
        case ConnectionRejectedReason::NatTraversalFailed: return "NatTraversalFailed";
        case ConnectionRejectedReason::ServerFull: return "ServerFull";
    }
    return {};
}

} // namespace nerivo
