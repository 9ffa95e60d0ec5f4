/*
 * Drives one car from the progress of its spline animation. Each late update first turns the place
 * on the track into an opacity, which sets the colliders, the material alpha and the renderers;
 * the squash and the sound then follow from that. Starting only rewinds the animation, so nothing
 * else has to be reset for a new run.
 */
#include "events/train/train_spline.h"

#include "engine/content/fields.h"
#include "engine/net/network_manager.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"

namespace pimlet {

void TrainSpline::Describe(Fields& fields) {
    fields.Required("splineAnimate", m_splineAnimate)("duration", m_duration)("scaleMultiplier", m_scaleMultiplier);
    fields("playSound", m_playSound)("trainEvent", m_trainEventRef)("trainColliders", m_trainColliders);
}

void TrainSpline::OnStart() {
    if (m_playSound) {
        m_soundInstance = SoundInstance(m_trainEventRef);
        m_soundInstance.AttachTo(&Object());
    }
    if (const SplineContainer* track = SplineAnimate().Container()) m_opacityData = track->FindFloatData("Opacity");

    m_model = Object().GetInChildren<MeshRenderer>();
    if (!m_model) return;
    m_defaultScale = m_model->Object().LocalScale();
    std::vector<MaterialPtr> copies;
    // The car writes its alpha into its materials, so it needs copies of its own; otherwise
    // everything that shares them would fade too.
    for (const MaterialPtr& shared : m_model->Materials()) copies.push_back(shared->Copy(shared->name));
    m_model->SetMaterials(std::move(copies));
}

void TrainSpline::StartTrain() {
    SplineAnimate().Restart(true);
    // The start call took about half a round trip to arrive, so a remote client skips that far
    // ahead to match the server.
    if (!IsServer()) SplineAnimate().SetElapsedTime(Network().Time().RoundTripTime() / 2000.0f);
}

// A train that ran on would be in the wrong place on the next server.
void TrainSpline::OnStopNetwork() {
    if (IsActiveAndEnabled() && SplineAnimate().IsPlaying()) SplineAnimate().Restart(false);
}

void TrainSpline::OnLateUpdate() {
    // Opacity goes first: UpdateScale is skipped when it is 0, and UpdateSound reads collider
    // states that it sets.
    UpdateOpacity();
    if (m_model && m_opacity > 0) UpdateScale();
    if (m_soundInstance) UpdateSound();
}

void TrainSpline::UpdateOpacity() {
    const float place = Clamp01(Repeat(SplineAnimate().NormalizedTime(), 1) + SplineAnimate().StartOffset());
    const float opacity = m_opacityData ? m_opacityData->Evaluate(place) : 1;
    // Colliders and materials are touched only when the value changes. m_opacity starts at -1,
    // outside the normal range, so that the first frame applies it.
    if (std::exchange(m_opacity, opacity) == opacity) return;

    // Solidity ends before visibility does: at 0.3 the car is still drawn but can no longer be
    // stood on.
    for (Collider* collider : Object().GetAll<Collider>()) collider->SetEnabled(opacity > 0.5f);
    if (!m_model) return;
    for (const MaterialPtr& material : m_model->Materials()) {
        material->SetColor("_BaseColor", material->GetColor("_BaseColor").WithAlpha(opacity));
    }
    // Its smoke and its shadow go with it.
    for (Renderer* part : m_model->Object().GetAllInChildren<Renderer>()) part->SetEnabled(opacity > 0);
}

void TrainSpline::UpdateScale() {
    if (m_duration <= 0) return;
    const SplineAnimateRigidbody& motion = SplineAnimate();
    // The start offset counts as time, so cars set apart on the track puff out of step. With a
    // motion of 10 seconds, an offset of 0.25, 3 seconds elapsed and a cycle of 1, 5.5 wraps to a
    // phase of 0.5.
    const float phase =
        Repeat(motion.Duration() * motion.StartOffset() + motion.ElapsedTime(), m_duration) / m_duration;
    // Up in the first third, and down in the rest.
    const float wave = phase < 1.0f / 3 ? std::sin(1.5f * PI * phase) : std::sin(0.75f * PI * phase + 0.25f * PI);
    // Both halves of the wave equal 1 at a third, so they join without a jump, and it is back to 0
    // at the end. At the peak a multiplier of 0.22 gives 1.22 times the height and 0.78 times the
    // length.
    const float stretch = Clamp01(wave) * m_scaleMultiplier;
    m_model->Object().SetLocalScale(m_defaultScale * Vec3{1, 1 + stretch, 1 - stretch});
}

void TrainSpline::UpdateSound() {
    const bool isHeard =
        std::ranges::any_of(m_trainColliders, [](const Ref<Collider>& car) { return car && car->IsEnabled(); });
    const bool wasHeard = std::exchange(m_isHeard, isHeard);
    // Starts on becoming heard, and again if the sound has run out while the car is still solid.
    if (isHeard && (!wasHeard || !m_soundInstance.IsPlaying())) m_soundInstance.Start();
    if (!isHeard && wasHeard) m_soundInstance.Stop();
}

} // namespace pimlet
