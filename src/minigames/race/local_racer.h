// A client's side of the obstacle race: it puts the local avatar on the start, counts down, times the run, picks it up
// after a fall, and at the end sends it to the podium with its points.
#pragma once

#include "avatar/teleport/unstuck_service.h"
#include "core/messages/mini_game_messages.h"
#include "core/presence/rich_presence_situation.h"
#include "engine/audio/sound_event.h"
#include "engine/scene/component.h"

namespace pimlet {

class RaceMiniGameManager;

class LocalRacer {
public:
    static constexpr int16_t SOLO_FAST_POINTS = 3, SOLO_FINISHED_POINTS = 1, MULTI_MAX_POINTS = 3;
    static constexpr float FAST_TIME = 60;

    explicit LocalRacer(RaceMiniGameManager& race) : m_race(race) {}

    void Describe(Fields& fields);

    bool IsParticipating() const { return m_isParticipating_CLIENT; }
    // The server asks them too.
    const SceneObject* JoinZone() const { return m_participateTrigger.Get(); }
    const SceneObject* FinishLine() const { return m_finishLineTrigger.Get(); }

    void Follow(RaceState state);
    void Update();
    void Abandon();

    void EnableCheckpoint() { m_enabledCheckpoint = true; }
    void Respawn();
    bool TryUnstuck(NetworkedPimlet& pimlet);
    void Finish();

private:
    using Poses = std::vector<Ref<SceneObject>>;

    int ParticipantIndex() const;
    void TakeStartPoint();
    Routine CountDown();
    void Go();
    void End();
    void TeleportBack(NetworkedPimlet& pimlet, int place);
    void StopRacing();

    RaceMiniGameManager& m_race;

    Poses m_startPoints, m_respawnCheckpoints, m_top3EndPoints, m_otherEndPoints;
    Ref<SceneObject> m_startingInvisibleWall, m_participateTrigger, m_finishLineTrigger;
    Ref<SceneObject> m_countdownSoundLocation, m_clockSoundLocation;
    SoundEvent m_countdownReference, m_clockEventReference;

    RoutineHandle m_countdown;
    bool m_isParticipating_CLIENT = false;
    bool m_isSolo_CLIENT = false;
    bool m_hasPlayedClockSound = false;
    bool m_enabledCheckpoint = false;
    std::optional<double> m_raceStartTime_CLIENT;
    std::optional<float> m_finishTime_CLIENT;
    double m_homeByTime = 0;
};

} // namespace pimlet
