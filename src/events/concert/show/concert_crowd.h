// The show's picture of its audience: who is there, who dances, who has taken the stage, and how wild it all is.
#pragma once

#include <optional>
#include <span>

#include "engine/animation/animator_controller.h"
#include "events/concert/show/stage_layout.h"

namespace pimlet {

class NetworkedPimlet;

class ConcertCrowd {
public:
    static constexpr size_t MAX_STAGE_DANCERS = 4;
    static constexpr float SCAN_PERIOD = 0.25f;

    static bool IsAtConcert(const StageLayout& stage, Vec3 worldPosition);

    void OnEmoteLine(const StageLayout& stage, const NetworkedPimlet& avatar);
    void Update(const StageLayout& stage, float deltaTime);
    void Clear();

    // Where they stand now, the nearest to the middle of the stage first. One who has left since the scan is left out.
    std::span<const Vec3> StageDancers() const { return m_dancerPositions; }

    int Present = 0;
    int Dancing = 0;
    int DancingOnStage = 0;
    float Hype = 0; // 0 to 1

private:
    struct Candidate {
        float distanceSq;
        Ref<SceneObject> avatar;
    };

    void Scan(const StageLayout& stage);
    void LearnDances();
    bool IsDancing(const NetworkedPimlet& avatar) const;

    std::vector<Candidate> m_stageDancers;
    std::vector<Vec3> m_dancerPositions;
    std::optional<std::vector<AnimatorParameterId>> m_danceParameters;
    float m_scanTimer = 0;
    float m_emoteBoost = 0;
};

} // namespace pimlet
