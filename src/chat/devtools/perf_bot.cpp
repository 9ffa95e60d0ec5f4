/*
 * Init fixes the circle and starts the clip; each update then works out the place from the clock
 * alone, so no error builds up over time. Random phases and speeds keep the figures of a crowd out
 * of step.
 */
#include "chat/devtools/perf_bot.h"

#include "engine/animation/animator.h"
#include "engine/base/random.h"

namespace pimlet {

void PerfBot::Init(std::string_view clip, float wanderRadius, Vec3 home) {
    m_wanderRadius = wanderRadius;
    m_home = home;
    m_wanderPhase = Random::Shared().Value() * TAU;
    m_wanderSpeed = Random::Shared().Range(0.2f, 0.5f);
    if (!clip.empty()) Loop(clip);
}

void PerfBot::OnUpdate() {
    if (m_wanderRadius <= 0) return;
    const float angle = m_wanderPhase + static_cast<float>(Clock::Time()) * m_wanderSpeed;
    // In the parent's space. At angle 0 with radius 2, the figure stands at home + (2, 0, 0) and
    // looks along +z, the direction in which it is moving.
    Object().SetLocalPosition(m_home + m_wanderRadius * Vec3(std::cos(angle), 0, std::sin(angle)));
    Object().SetLocalRotation(LookRotation({-std::sin(angle), 0, std::cos(angle)}));
}

// A controller of one state and no events leaves only the cost of posing and drawing.
void PerfBot::Loop(std::string_view clip) {
    Animator* animator = Object().GetInChildren<Animator>();
    const AnimationClip* authored =
        animator && animator->Controller() ? animator->Controller()->FindClip(clip) : nullptr;
    if (!authored) {
        return Log::Warning("[PerfBot] {} has no animator with the clip {}: it needs a skinned character template",
                            Object().Name(), clip);
    }

    auto controller = std::make_shared<AnimatorController>();
    controller->partNames = animator->Controller()->partNames;
    // A copy, so that looping it and clearing its events leaves the authored clip as it was.
    AnimationClip& looped = controller->clips.emplace_back(*authored);
    looped.loops = true;
    looped.events.clear();
    controller->layers.emplace_back().states.push_back({.name = looped.name, .clips = {{0, 0}}});

    animator->SetController(controller);
    animator->SetSpeed(Random::Shared().Range(0.9f, 1.1f));
    animator->Play(clip, Random::Shared().Value());
}

} // namespace pimlet
