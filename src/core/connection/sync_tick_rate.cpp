/*
 * Each client asks as it starts, the server answers that client alone with its own rate, and the
 * client takes it over if it differs.
 */
#include "core/connection/sync_tick_rate.h"

#include "engine/net/network_manager.h"

namespace pimlet {

void SyncTickRate::Answer(Connection& sender) {
    AnswerTickRate_ClientRpc(sender, Network().Time().TickRate());
}

void SyncTickRate::Adopt(uint16_t serverTickRate) {
    NetTime& time = Network().Time();
    if (serverTickRate == time.TickRate()) return;
    Log::Info("[SyncTickRate] Adjust client tick rate from {} to {}", time.TickRate(), serverTickRate);
    time.SetTickRate(serverTickRate);
}

} // namespace pimlet
