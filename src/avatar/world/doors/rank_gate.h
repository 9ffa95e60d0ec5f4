// A guarded entrance that opens for the local player from a certain rank. Each client decides for itself.
#pragma once

#include <optional>

#include "core/rank.h"
#include "engine/scene/component.h"
#include "engine/scene/tween.h"

namespace pimlet {

class Collider;
class LocalizedText;

class RankGate : public Component {
public:
    static constexpr float CHECK_INTERVAL = 0.25f;

    void Describe(Fields& fields) override;

private:
    // The content supplies Npc and OpenOffset; the other two are run-time state that Describe
    // leaves out. OpenOffset is added to the closed local position, so it is in the space of the
    // guard's parent.
    struct Guard {
        Ref<SceneObject> Npc;
        Vec3 OpenOffset;
        Vec3 ClosedLocalPosition;
        Tween Move;

        void Describe(Fields& fields);
    };

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    void Apply(bool open, bool animate);

    Rank m_minimumRank = Rank::GOLD;
    std::vector<Guard> m_guards;
    std::vector<Ref<Collider>> m_barriers;
    float m_moveDuration = 0.9f;
    // From this distance on, guards jump to their places instead of sliding.
    float m_animateDistance = 25;
    Ref<LocalizedText> m_talkerText;
    std::string m_blockedKey = "bouncer.blocked";
    std::string m_welcomeKey = "bouncer.welcome";

    // Empty until a check first finds a local avatar. Empty equals neither true nor false, so that
    // check calls Apply either way.
    std::optional<bool> m_open;
    double m_nextCheckTime = 0;
};

} // namespace pimlet
