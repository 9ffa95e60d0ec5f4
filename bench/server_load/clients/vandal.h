// A hostile client. It makes every call that the server has, on its own objects and on those of others, with the
// most awkward values there are, and claims to move what is not its own.
#pragma once

#include "clients/bare_client.h"
#include "engine/base/random.h"

namespace pimlet {

class Vandal : public BareClient {
public:
    // Just under the server's flood limit, which it therefore has to bear, and far over it.
    static constexpr int PERSISTENT = 18;
    static constexpr int FLOODING = 500;

    Vandal(const TownFacts& town, uint16_t port, int messagesPerFrame, uint64_t seed);

    int64_t MessagesSent() const { return m_messagesSent; }

private:
    void Act(double now) override;

    void Attack();
    void WriteAwkwardValue(WireWriter& message);
    uint32_t PickForeignId();

    int m_messagesPerFrame;
    Random m_random;
    std::vector<Address> m_calls;
    // The call that it hammers for a while, in between all the others.
    size_t m_favourite = 0;
    int64_t m_messagesSent = 0;
};

} // namespace pimlet
