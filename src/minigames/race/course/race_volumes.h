// The trigger volumes of the obstacle race: its join zone and finish line, its checkpoint, and the net under it.
#pragma once

#include "avatar/world/triggers/avatar_trigger.h"
#include "engine/audio/sound_event.h"

namespace pimlet {

class RaceMiniGameManager;

class RaceVolume : public LocalAvatarTrigger {
public:
    void Describe(Fields& fields) override;

protected:
    Ref<RaceMiniGameManager> m_raceMiniGameManager;
};

class RaceMiniGameTrigger : public RaceVolume {
public:
    enum class EType : uint8_t { PARTICIPATE, FINISH_LINE };
    static constexpr float RESYNC_INTERVAL = 1;

    void Describe(Fields& fields) override;

private:
    void OnCreate() override;
    void OnUpdate() override;
    void OnAvatarEnter(NetworkedPimlet&) override;
    void OnAvatarExit() override;

    bool IsLiveJoinZone() const;

    EType m_type = EType::PARTICIPATE;
    SoundEvent m_triggerEventRef;

    Ref<Collider> m_collider;
    double m_nextResyncTime = 0;
};

class CheckpointTrigger : public RaceVolume {
    void OnAvatarEnter(NetworkedPimlet&) override;
};

class RespawnTrigger : public RaceVolume {
    void OnAvatarEnter(NetworkedPimlet&) override;
};

} // namespace pimlet
