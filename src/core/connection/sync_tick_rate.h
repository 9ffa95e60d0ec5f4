// Makes every client tick at its server's rate.
#pragma once

#include "engine/net/net_component.h"

namespace pimlet {

class SyncTickRate : public NetComponent {
private:
    void OnStartClient() override { AskTickRate_ServerRpc(); }

    void Answer(Connection& sender);
    void Adopt(uint16_t serverTickRate);

    ServerCall<> AskTickRate_ServerRpc{this, 0, From::AnyClient, &SyncTickRate::Answer};
    TargetCall<uint16_t> AnswerTickRate_ClientRpc{this, 1, &SyncTickRate::Adopt};
};

} // namespace pimlet
