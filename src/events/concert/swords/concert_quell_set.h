// The set of the bonus song: swords that rise out of the stage at its first drop and sink at its end, in step on every
// client. Each child of the set is one of them.
#pragma once

#include "events/concert/swords/summoned_swords.h"

namespace pimlet {

class ConcertQuellSet : public Component {
public:
    // The colour with which the show lights the set's materials.
    static void SetStageLight(Color color);

    void Describe(Fields& fields) override;
    void Init();

    bool IsShown() const { return Object().IsActiveSelf(); }
    // All these times are the song's.
    void Show(float riseStartTime);
    void Hide() { Object().SetActive(false); }
    void Sink(float songTime);
    void Tick(float songTime);

    // Calls down a few more swords round a point in the world.
    void Summon(Vec3 point);

private:
    struct StageSword {
        Ref<SceneObject> object;
        Vec3 restPosition;
        float depth;
        float delay;
    };

    void OnDisable() override;
    float DistanceFromCenter(const SceneObject& sword) const;
    float DepthOf(const SceneObject& sword) const;
    float RiseOf(const StageSword& sword, float songTime) const;

    float m_floorHeight = 0;
    Vec3 m_riseCenter{0, 0, 2};
    float m_riseSpread = 6;
    float m_riseDuration = 0.55f;

    bool m_initialized = false;
    std::vector<StageSword> m_swords;
    float m_riseStartTime = 0;
    std::optional<float> m_sinkStartTime;
    SummonedSwords m_summoned;
};

} // namespace pimlet
