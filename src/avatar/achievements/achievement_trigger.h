// A zone that unlocks an achievement for the local player, and then switches itself off. Put it on the layer
// PlayerTrigger, which only the local avatar sets off.
#pragma once

#include "core/achievement_id.h"
#include "engine/physics/contact_listener.h"
#include "engine/scene/component.h"

namespace pimlet {

class NetworkedPimlet;

class AchievementTrigger : public Component, public ContactListener {
public:
    enum class TriggerType {
        NORMAL,   // on entering
        DURATION, // after staying longer than the duration
        EMOTE,    // on playing one of the emotes inside
    };

    void Describe(Fields& fields) override;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void ShowSparklesWhileLocked(NetworkedPimlet& avatar);
    void Unlock();

    AchievementId m_achievementId = AchievementId::NONE;
    TriggerType m_triggerType = TriggerType::NORMAL;
    float m_duration = 0;
    std::vector<int32_t> m_emoteId;
    Ref<SceneObject> m_sparkles;
    bool m_triggering = false;
    float m_timeElapsed = 0;
};

} // namespace pimlet
