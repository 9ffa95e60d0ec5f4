// One of the quiz's two volumes: the zone in which players join, or the void under the platforms.
#pragma once

#include "avatar/world/triggers/avatar_trigger.h"
#include "engine/audio/sound_event.h"

namespace pimlet {

class QuizMiniGameManager;

class QuizMiniGameTrigger : public LocalAvatarTrigger {
public:
    enum class EType : uint8_t { PARTICIPATE, VOID };

    static constexpr float RESYNC_INTERVAL = 1;

    void Describe(Fields& fields) override;

private:
    void OnCreate() override;
    void OnUpdate() override;
    void OnAvatarEnter(NetworkedPimlet& pimlet) override;
    void OnAvatarExit() override;
    bool IsLiveJoinZone() const;

    EType m_type = EType::PARTICIPATE;
    Ref<QuizMiniGameManager> m_manager;
    SoundEvent m_triggerEventRef;
    Ref<Collider> m_collider;
    double m_nextResyncTime = 0;
};

} // namespace pimlet
