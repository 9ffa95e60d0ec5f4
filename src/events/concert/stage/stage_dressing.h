// What the director moves on a client besides the light show: the sign, the speakers, the dancers and the achievement
// zones. A dedicated server has none of it.
#pragma once

#include <optional>

#include "engine/scene/component.h"

namespace pimlet {

class AchievementTrigger;
class Animator;
class Label;
class ParticleEmitter;
struct ConcertMusic;

class StageDressing : public Component {
public:
    static constexpr int TITLE_REVEAL_DELAY_MS = 10000;
    static constexpr const char* HIDDEN_TITLE = "...";

    void Describe(Fields& fields) override;

    void OnSongStarted(const ConcertMusic& music);
    void OnTimeline(int timelinePosition);
    void OnSongFinished();
    void OnConcertStopped(DateTime nextConcertLocalTime);
    void SetDanceActive(bool active, int timelinePosition);

private:
    void OnCreate() override;
    void WriteSign();
    std::string SignText() const;

    std::vector<Ref<Label>> m_signs;
    Ref<Animator> m_speakerAnim;
    std::vector<Ref<ParticleEmitter>> m_ps;
    Ref<AchievementTrigger> m_achievementTrigger;

    Ref<SceneObject> m_extraDancersParent;
    std::vector<Ref<Animator>> m_dancersAnims;
    std::string m_idleAnimStateName;
    std::string m_danceAnimStateName;
    float m_danceAnimClipLength = 1;
    Ref<Animator> m_deadDancerAnim;
    Ref<AchievementTrigger> m_deadDancerAchievementTrigger;

    std::string m_currentTitle;
    bool m_titleRevealed = true;
    std::optional<DateTime> m_nextConcert; // none during a concert
};

} // namespace pimlet
