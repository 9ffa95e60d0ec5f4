// Where a game's server sees a player: where the avatar's owner last said it was. Rules that a client must not be
// trusted with, as where it may join a game or finish a race, ask this rather than the client's word.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

namespace pimlet {

class SceneObject;

namespace SeenByServer {

// Within `reach` of the volume's collider. A place that is not a number is nowhere; a volume without a collider asks
// nothing of where the player is.
bool IsIn(const SceneObject* volume, int32_t clientId, float reach);

} // namespace SeenByServer

// Claims that wait a moment for the pose that bears them out: a call may overtake the pose that brought the avatar to
// where it claims to be.
class AwaitedClaims {
public:
    // `check` settles a claim: true when it has been taken.
    using Check = std::function<bool(int32_t clientId)>;

    // Waits until that unscaled time for the claim to come true.
    void Await(int32_t clientId, double until) { m_until[clientId] = until; }
    void Forget(int32_t clientId) { m_until.erase(clientId); }
    bool IsEmpty() const { return m_until.empty(); }
    // Each claim that `mayStand` still lets stand is tried. Those tried in vain too long are dropped, and `onDropped`
    // hears of them.
    void Settle(const Check& mayStand, const Check& isTaken, const std::function<void(int32_t)>& onDropped = {});

private:
    std::map<int32_t, double> m_until;
};

} // namespace pimlet
