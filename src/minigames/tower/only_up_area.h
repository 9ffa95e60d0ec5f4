// The climbing tower. It notices when the local player stands on anything below its object, takes the double jump
// away there, and on a phone remembers the highest checkpoint.
#pragma once

#include "avatar/teleport/unstuck_service.h"
#include "core/presence/rich_presence_situation.h"
#include "engine/scene/component.h"

namespace pimlet {

class Collider;

// On a piece of the tower, or above one.
class OnlyUpCheckpoint : public Component {
public:
    void Describe(Fields& fields) override;

    const SceneObject& RespawnPoint() const { return m_respawnPoint ? *m_respawnPoint : Object(); }

private:
    Ref<SceneObject> m_respawnPoint;
};

class OnlyUpArea : public Component, public IUnstuckContext, public IRichPresenceSource {
public:
    // Ahead of the games, which rescue those who take part in them wherever they are: whoever stands on the tower
    // is put back on it, even while a quiz that she fell out of still counts her in.
    static constexpr int UNSTUCK_PRIORITY = 1;

    void Describe(Fields& fields) override;

    const SceneObject& StartPoint() const { return *m_startPoint; }

    bool TryUnstuck(NetworkedPimlet& pimlet) override;
    std::optional<RichPresence> TryGetPresence(const NetworkedPimlet& avatar) const override;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    void SetLocalPlayerHere(bool isHere);
    void NoteCheckpointUnder(Collider& ground);

    Ref<SceneObject> m_startPoint;

    bool m_isLocalPlayerHere = false;
    Ref<OnlyUpCheckpoint> m_checkpoint;
    Ref<Collider> m_lastGround;
};

} // namespace pimlet
