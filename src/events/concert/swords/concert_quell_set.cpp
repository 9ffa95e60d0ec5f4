/*
 * Poses the set's child swords from the song's time alone, so a client that joins late or jumps
 * within the song gets the same picture. Init measures each child once for its rest position,
 * depth and delay; Show and Sink store a start time, and Tick turns those times into heights
 * through RiseOf. Swords called down through Summon are kept apart in m_summoned and run on the
 * clock instead. Hiding the set ends in OnDisable, which clears them and blacks out the global
 * light colour.
 */
#include "events/concert/swords/concert_quell_set.h"

#include "engine/content/fields.h"
#include "events/concert/song/concert_random.h"

namespace pimlet {
namespace {

constexpr uint32_t JITTER_SEED = 0xB1ADE;

// Shoots a little past 1, and settles.
float Overshoot(float t) {
    const float left = t - 1;
    // At t = 0.5 this gives about 1.09, so a sword briefly stands above its rest position. Zero is
    // returned outright, since rounding in the sum could leave a trace there.
    return t == 0 ? 0 : 1 + 2.70158f * left * left * left + 1.70158f * left * left;
}

} // namespace

void ConcertQuellSet::SetStageLight(Color color) {
    PropertySet::Globals().SetColor("_QuellStageLight", color);
}

void ConcertQuellSet::Describe(Fields& fields) {
    fields("floorHeight", m_floorHeight)("riseCenter", m_riseCenter);
    fields("riseSpread", m_riseSpread)("riseDuration", m_riseDuration);
    m_summoned.Describe(fields);
}

void ConcertQuellSet::Init() {
    if (std::exchange(m_initialized, true)) return;
    // Starts above zero so that the division below holds even when every sword stands at the
    // centre.
    float farthest = 0.01f;
    for (const SceneObject* sword : Object().Children()) farthest = std::max(farthest, DistanceFromCenter(*sword));

    for (SceneObject* sword : Object().Children()) {
        // The hash takes the sword's place among the children, so the delays agree between clients
        // without being sent.
        const float jitter = ConcertRandom::Value(ConcertRandom::Hash(JITTER_SEED, static_cast<int>(m_swords.size())));
        const float delay = (jitter * 0.25f + DistanceFromCenter(*sword) / farthest) * m_riseSpread;
        m_swords.push_back({sword, sword->LocalPosition(), DepthOf(*sword), delay});
    }
    // Made after the loops, or this child would be taken for a sword of the stage.
    m_summoned.Init(Object().CreateChild("Summoned"));
}

float ConcertQuellSet::DistanceFromCenter(const SceneObject& sword) const {
    return glm::length(Horizontal(sword.LocalPosition() - m_riseCenter));
}

float ConcertQuellSet::DepthOf(const SceneObject& sword) const {
    const Renderer* renderer = sword.GetInChildren<Renderer>(Inactive::Include);
    const float top = renderer ? Object().ToLocalPoint(renderer->WorldBounds().max).y : sword.LocalPosition().y + 1;
    return std::max(top - m_floorHeight + 0.1f, 0.5f);
}

void ConcertQuellSet::Show(float riseStartTime) {
    Init();
    m_riseStartTime = riseStartTime;
    m_sinkStartTime.reset();
    // A distant show may not tick before the next frame is drawn.
    for (const StageSword& sword : m_swords) sword.object->SetActive(false);
    Object().SetActive(true);
}

void ConcertQuellSet::OnDisable() {
    m_summoned.Clear();
    SetStageLight(Color::Black());
}

// The first call fixes the time; later ones change nothing until Show resets it.
void ConcertQuellSet::Sink(float songTime) {
    if (!IsShown() || m_sinkStartTime) return;
    m_sinkStartTime = songTime;
    m_summoned.SinkAll();
}

void ConcertQuellSet::Tick(float songTime) {
    if (!IsShown() || !m_initialized) return;
    for (const StageSword& sword : m_swords) {
        const float rise = RiseOf(sword, songTime);
        const Vec3 position = sword.restPosition - UP * (1 - rise) * sword.depth;
        sword.object->SetActive(rise > 0.001f);
        if (position != sword.object->LocalPosition()) sword.object->SetLocalPosition(position);
    }
    m_summoned.Update();
}

// They rise from the middle outwards, and sink twice as fast from the outside in.
float ConcertQuellSet::RiseOf(const StageSword& sword, float songTime) const {
    const float rise = Overshoot(Clamp01((songTime - m_riseStartTime - sword.delay) / m_riseDuration));
    if (!m_sinkStartTime || songTime <= *m_sinkStartTime) return rise;
    // With a spread of 6, a sword of delay 0 waits 3 seconds and one of delay 6 goes at once.
    const float sink = Clamp01((songTime - *m_sinkStartTime - 0.5f * (m_riseSpread - sword.delay)) / m_riseDuration);
    return rise * (1 - sink * sink);
}

// The stage's swords block a spot only while they are out of the ground.
void ConcertQuellSet::Summon(Vec3 point) {
    if (!IsShown() || !m_initialized || m_sinkStartTime) return;
    std::vector<Vec3> taken;
    for (const StageSword& sword : m_swords) {
        if (sword.object->IsActive()) taken.push_back(sword.object->Position());
    }
    m_summoned.Summon(point, std::move(taken));
}

} // namespace pimlet
