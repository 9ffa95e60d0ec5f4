// On the tutorial's root. Until the tutorial is finished, a player starts here and is rescued to here.
#pragma once

#include "avatar/teleport/unstuck_service.h"
#include "core/presence/rich_presence_situation.h"
#include "engine/scene/component.h"

namespace pimlet {

class TutorialArea : public Component, public IUnstuckContext, public IRichPresenceSource {
public:
    // Below the mini-games.
    static constexpr int UNSTUCK_PRIORITY = -1;

    void Describe(Fields& fields) override;

    SceneObject* StartPoint() const { return m_startPoint.Get(); }
    bool TryUnstuck(NetworkedPimlet& pimlet) override;
    std::optional<RichPresence> TryGetPresence(const NetworkedPimlet& avatar) const override;

private:
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;

    bool Holds(const NetworkedPimlet& pimlet) const;

    Ref<SceneObject> m_startPoint;
    bool m_spawnNewPlayersHere = true;
    mutable bool m_isLocalPlayerHere = false; // as of the last time it was seen on the ground
};

} // namespace pimlet
