/*
 * Keeps the pending reason, the last outcome and the player's wish in one process-wide record. An
 * attempt begins by clearing it, reasons gather as pending, and Resolve settles them.
 */
#include "core/connection/disconnect_info.h"

#include "engine/base/process_wide.h"

namespace pimlet {
namespace {

struct Record {
    DisconnectInfo::Outcome pending;
    DisconnectInfo::Outcome last;
    bool userRequested = false;
};

ProcessWide<Record> s_record;

} // namespace

// Clears all three fields, so MarkUserRequested holds until the next attempt begins and must be
// called after this.
void DisconnectInfo::BeginAttempt() {
    *s_record = {};
}

void DisconnectInfo::SetPending(DisconnectReason reason, std::string detail) {
    if (reason != DisconnectReason::None) s_record->pending = {reason, std::move(detail)};
}

void DisconnectInfo::SetPendingIfNone(DisconnectReason reason, std::string detail) {
    if (s_record->pending.reason == DisconnectReason::None) SetPending(reason, std::move(detail));
}

void DisconnectInfo::Resolve(DisconnectReason reason, std::string detail) {
    s_record->last = {reason, std::move(detail)};
    // The reason is used up here, but userRequested stays as it was.
    s_record->pending = {};
}

void DisconnectInfo::MarkUserRequested() {
    s_record->userRequested = true;
}

bool DisconnectInfo::UserRequested() {
    return s_record->userRequested;
}

DisconnectInfo::Outcome DisconnectInfo::Pending() {
    return s_record->pending;
}

DisconnectInfo::Outcome DisconnectInfo::Last() {
    return s_record->last;
}

DisconnectInfo::Outcome DisconnectInfo::Peek() {
    return Last().reason != DisconnectReason::None ? Last() : Pending();
}

} // namespace pimlet
