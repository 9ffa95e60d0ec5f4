/*
 * Hands the place, time and strength of a hit to the net's material through the renderer's
 * property overrides, dropping hits that are too far away or too weak to replace the current
 * bulge.
 */
#include "minigames/football/view/football_goal_net.h"

#include "engine/base/clock.h"
#include "engine/content/fields.h"
#include "engine/render/renderer.h"

namespace pimlet {
namespace {

// Speed 10 gives a bulge of 0.25. With the default maximum of 0.4, speeds from 16 up look the
// same.
constexpr float BULGE_PER_SPEED = 0.025f, MIN_BULGE = 0.05f;
constexpr float BULGE_DECAY = 4, BULGE_HOLD = 0.3f;

} // namespace

void FootballGoalNet::Describe(Fields& fields) {
    fields("maxBulge", m_maxBulge);
}

void FootballGoalNet::Hit(Vec3 world, float speed) {
    Renderer* renderer = Object().Get<Renderer>();
    if (!renderer || DistanceSq(renderer->WorldBounds().ClosestPoint(world), world) > 1) return;

    // A light touch must not cut a strong bulge short.
    const float strength = std::min(std::max(speed * BULGE_PER_SPEED, MIN_BULGE), m_maxBulge);
    const auto elapsed = static_cast<float>(Clock::Time() - m_lastHitTime);
    // The last bulge is taken to fade with time: 0.4 counts as about 0.18 after 0.2 seconds, so a
    // new 0.1 is dropped. From 0.3 seconds on, a hit of any strength takes over.
    if (elapsed < BULGE_HOLD && strength < m_lastStrength * std::exp(-BULGE_DECAY * elapsed)) return;

    m_lastHitTime = Clock::Time();
    m_lastStrength = strength;
    PropertySet& properties = renderer->Overrides();
    properties.SetVector("_Mouth", {Object().Position(), 0});
    properties.SetVector("_HitPosition", {world, 0});
    properties.SetFloat("_HitTime", static_cast<float>(m_lastHitTime));
    properties.SetFloat("_HitStrength", strength);
}

} // namespace pimlet
