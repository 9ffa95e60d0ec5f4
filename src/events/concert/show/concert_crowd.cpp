/*
 * Measures how lively the audience is and where the leading stage dancers are. Update runs Scan
 * once per SCAN_PERIOD to count the avatars in the two zones and choose the dancers nearest the
 * stage's centre; in between, only the positions of those chosen are refreshed. The counts,
 * together with a boost from emote lines, set the target that Hype moves towards. The dance
 * parameters are learned at the first scan and kept.
 */
#include "events/concert/show/concert_crowd.h"

#include "avatar/movement/networked_third_person_character.h"
#include "avatar/networked_pimlet.h"
#include "core/game_manager.h"
#include "engine/animation/animator.h"

namespace pimlet {
namespace {

// Four emote lines in quick succession add 1.4, and the fifth reaches the cap, which then takes 15
// seconds to fade.
constexpr float EMOTE_BOOST = 0.35f, MAX_EMOTE_BOOST = 1.5f;
// Each a second.
constexpr float HYPE_RISE = 0.35f, HYPE_FALL = 0.06f, BOOST_FALL = 0.1f;

} // namespace

bool ConcertCrowd::IsAtConcert(const StageLayout& stage, Vec3 worldPosition) {
    const Vec3 position = stage.StageLocal(worldPosition);
    return stage.StageZone().Contains(position) || stage.CrowdZone().Contains(position);
}

void ConcertCrowd::OnEmoteLine(const StageLayout& stage, const NetworkedPimlet& avatar) {
    if (IsAtConcert(stage, avatar.Object().Position()))
        m_emoteBoost = std::min(m_emoteBoost + EMOTE_BOOST, MAX_EMOTE_BOOST);
}

void ConcertCrowd::Update(const StageLayout& stage, float deltaTime) {
    m_scanTimer -= deltaTime;
    if (m_scanTimer <= 0) {
        m_scanTimer = SCAN_PERIOD;
        Scan(stage);
    }

    m_dancerPositions.clear();
    for (const Candidate& dancer : m_stageDancers) {
        // An avatar whose player has left is gone, or put away for the next.
        if (dancer.avatar && dancer.avatar->IsActive()) m_dancerPositions.push_back(dancer.avatar->Position());
    }

    // A dancer on the stage counts twice.
    const float target = Clamp01((m_emoteBoost + Dancing + DancingOnStage) / std::max(3.0f, 0.5f * Present));
    // With no boost, one lone dancer off the stage gives a target of 1/3, since the divisor is at
    // least 3. Among 10 present, 4 dancers with one of them on stage give 5 / 5, the maximum. Hype
    // needs about 3 seconds to rise from 0 to 1 and about 17 to fall back, so a short pause hardly
    // shows.
    Hype = MoveTowards(Hype, target, (target > Hype ? HYPE_RISE : HYPE_FALL) * deltaTime);
    m_emoteBoost = MoveTowards(m_emoteBoost, 0, BOOST_FALL * deltaTime);
}

// The scan timer is left running, so the counts stay 0 until it next runs out.
void ConcertCrowd::Clear() {
    Present = Dancing = DancingOnStage = 0;
    Hype = m_emoteBoost = 0;
    m_stageDancers.clear();
    m_dancerPositions.clear();
}

void ConcertCrowd::Scan(const StageLayout& stage) {
    if (!m_danceParameters) LearnDances();
    Present = Dancing = 0;
    m_stageDancers.clear();

    for (const auto& [clientId, avatar] : NetworkedPimlet::ClientIdToPimlets()) {
        if (!avatar || !avatar->Object().IsActive()) continue;
        const Vec3 position = stage.StageLocal(avatar->Object().Position());
        const bool onStage = stage.StageZone().Contains(position);
        // The stage is tested first, so an avatar where the zones overlap counts as on stage, and
        // only once.
        if (!onStage && !stage.CrowdZone().Contains(position)) continue;
        ++Present;
        if (!IsDancing(*avatar)) continue;
        ++Dancing;
        if (onStage)
            m_stageDancers.push_back(
                {LengthSq(Vec2{position.x, position.z - stage.stageZoneCenter.z}), &avatar->Object()});
    }

    // Taken before the list is cut, so every dancer on stage adds to the hype, though only the
    // nearest MAX_STAGE_DANCERS give positions.
    DancingOnStage = static_cast<int>(m_stageDancers.size());
    // Nearest first, so that the cut drops the farthest. The squared distance ranks them the same
    // without a root.
    std::ranges::sort(m_stageDancers, {}, &Candidate::distanceSq);
    m_stageDancers.resize(std::min(m_stageDancers.size(), MAX_STAGE_DANCERS));
}

// Any emote that goes on until the player moves is a dance, unless it is sitting down.
void ConcertCrowd::LearnDances() {
    m_danceParameters.emplace();
    if (!GameManager::IsInstanced()) return;
    for (const EmoteData& emote : GameManager::Instance()->EmoteDataList().Emotes) {
        const std::string& parameter = emote.AnimationParameter;
        if (emote.Cancelable && !parameter.empty() && !emote.Sitting) {
            m_danceParameters->push_back(parameter);
        }
    }
}

bool ConcertCrowd::IsDancing(const NetworkedPimlet& avatar) const {
    const NetworkedThirdPersonCharacter& character = avatar.Character();
    // The local player's emote is known, so its parameter is looked up among the dances. For
    // others, any dance parameter that is set on the animator counts.
    if (&avatar == GameManager::LocalPimlet()) {
        if (!character.IsEmoting() || !character.EmoteDataUsed) return false;
        return std::ranges::count(*m_danceParameters,
                                  AnimatorParameterId(character.EmoteDataUsed->AnimationParameter)) > 0;
    }
    // Of everybody else, only the animation is known here.
    const Animator* animator = character.GetAnimator();
    if (!animator || !animator->IsActiveAndEnabled()) return false;
    return std::ranges::any_of(*m_danceParameters, [&](AnimatorParameterId dance) { return animator->GetBool(dance); });
}

} // namespace pimlet
