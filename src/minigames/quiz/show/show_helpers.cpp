/*
 * Small shared tools for show effects: private materials, easing that ignores the frame rate, and
 * a throttled camera distance test.
 */
#include "minigames/quiz/show/show_helpers.h"

#include "engine/render/camera.h"
#include "engine/render/renderer.h"

namespace pimlet {
namespace {

constexpr float DISTANCE_CHECK_INTERVAL = 0.5f;

} // namespace

MaterialPtr TakeOwnMaterial(const Ref<Renderer>& renderer) {
    const MaterialPtr shared = renderer ? renderer->GetMaterial() : nullptr;
    // Callers can write to the result without a null check.
    if (!shared) return std::make_shared<Material>();
    MaterialPtr own = shared->Copy(shared->name);
    renderer->SetMaterial(own);
    return own;
}

float EasingStep(float rate) {
    // Exponential decay makes two steps of 0.05 seconds cover as much as one of 0.1.
    return Clamp01(1 - std::exp(-rate * Clock::DeltaTime()));
}

bool CameraNearness::Check(Vec3 position, float distance) {
    // Until the next check is due the last answer stands, even for another position or distance.
    if (Clock::UnscaledTime() < m_nextDistanceCheck) return m_near;
    m_nextDistanceCheck = Clock::UnscaledTime() + DISTANCE_CHECK_INTERVAL;
    const Camera* camera = Camera::Main();
    m_near = !camera || glm::distance(camera->Object().Position(), position) <= distance;
    return m_near;
}

} // namespace pimlet
