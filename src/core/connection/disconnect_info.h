// The client's record of why its connection is about to end, and why the last one did.
#pragma once

#include <string>

#include "core/connection/disconnect_reason.h"

namespace pimlet {

class DisconnectInfo {
public:
    struct Outcome {
        DisconnectReason reason = DisconnectReason::None;
        std::string detail;

        bool operator==(const Outcome&) const = default;
    };

    static void BeginAttempt();

    // The latest reason wins. None is ignored.
    static void SetPending(DisconnectReason reason, std::string detail = {});
    static void SetPendingIfNone(DisconnectReason reason, std::string detail = {});
    static void Resolve(DisconnectReason reason, std::string detail = {});

    // Call it before stopping the client at the player's wish, so that no window explains the end.
    static void MarkUserRequested();
    static bool UserRequested();

    static Outcome Pending();
    static Outcome Last();
    // The last outcome, or while there is none, the pending one.
    static Outcome Peek();
};

} // namespace pimlet
