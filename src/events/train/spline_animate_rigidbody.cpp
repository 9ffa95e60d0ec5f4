/*
 * Turns elapsed time into a place on the track and puts the body there. In each fixed step Advance
 * derives m_normalizedTime from m_elapsedTime, and Move then looks up the place and raises the
 * signals. Advance also sets m_endReached, which the next Move consumes, so the two belong
 * together in that order. Restart and the time setters jump the body instead of stepping it. Speed
 * and duration are kept in agreement whenever the track or either of them changes.
 */
#include "events/train/spline_animate_rigidbody.h"

#include "engine/content/fields.h"
#include "engine/physics/rigid_body.h"

namespace pimlet {
namespace {

Vec3 DirectionOf(SplineAnimateRigidbody::Axis axis) {
    // The order must match Axis, whose value is the index.
    const Vec3 directions[] = {RIGHT, UP, FORWARD, -RIGHT, -UP, -FORWARD};
    return directions[static_cast<size_t>(axis)];
}

} // namespace

void SplineAnimateRigidbody::Describe(Fields& fields) {
    fields("container", m_target)("playOnAwake", PlayOnAwake)("loop", Loop)("method", AnimationMethod);
    fields("duration", m_duration)("maxSpeed", m_maxSpeed)("easing", Easing)("startOffset", m_startOffset);
    fields("alignment", Alignment)("objectForwardAxis", ObjectForwardAxis)("objectUpAxis", ObjectUpAxis);
}

void SplineAnimateRigidbody::OnCreate() {
    m_rigidbody = &Object().GetOrAdd<RigidBody>();
    // Passes the loaded value through the setter to clamp it. The body has to be there before
    // Restart, since Move does nothing without one.
    SetStartOffset(m_startOffset);
    Restart(PlayOnAwake);
}

void SplineAnimateRigidbody::OnEnable() {
    if (m_target) m_target->Changed.Connect(this, &SplineAnimateRigidbody::DeriveSpeedOrDuration);
    // The track may have changed while this was not connected to it.
    DeriveSpeedOrDuration();
}

void SplineAnimateRigidbody::OnDisable() {
    if (m_target) m_target->Changed.Disconnect(this);
}

void SplineAnimateRigidbody::OnFixedUpdate() {
    if (!m_playing || (Loop == LoopMode::Once && m_normalizedTime >= 1)) return;
    Advance(Clock::DeltaTime());
    Move(Motion::Step);
}

void SplineAnimateRigidbody::Restart(bool autoplay) {
    if (!HasTrack()) return Log::Error("[Spline] {} has no track to move along.", Object().Path());
    m_elapsedTime = m_normalizedTime = 0;
    m_playing = autoplay;
    DeriveSpeedOrDuration();
    Move(Motion::Jump);
}

void SplineAnimateRigidbody::SetNormalizedTime(float passes) {
    const bool isOnWayBack = Loop == LoopMode::PingPong && m_duration > 0 && Repeat(m_elapsedTime / m_duration, 2) >= 1;
    m_normalizedTime = passes;
    m_elapsedTime = m_duration * (isOnWayBack ? passes + 1 : passes);
    Move(Motion::Jump);
}

void SplineAnimateRigidbody::SetElapsedTime(float seconds) {
    m_elapsedTime = seconds;
    // A step of zero works out the place without counting a finished pass. With LoopMode::Once the
    // end depends on the place alone, so a time beyond the duration still completes and stops.
    Advance(0);
    Move(Motion::Jump);
}

void SplineAnimateRigidbody::SetDuration(float seconds) {
    if (AnimationMethod != Method::Time) return;
    // A duration of zero makes Advance return at once, so the body stands still.
    m_duration = std::max(0.0f, seconds);
    DeriveSpeedOrDuration();
}

void SplineAnimateRigidbody::SetMaxSpeed(float speed) {
    if (AnimationMethod != Method::Speed) return;
    m_maxSpeed = std::max(0.0f, speed);
    DeriveSpeedOrDuration();
}

void SplineAnimateRigidbody::SetContainer(SplineContainer* container) {
    // Must run while m_target is still the old track, to disconnect from it. A disabled component
    // connects to the new one when it is next enabled.
    OnDisable();
    m_target = container;
    if (IsActiveAndEnabled()) OnEnable();
}

void SplineAnimateRigidbody::DeriveSpeedOrDuration() {
    if (!m_target) return;
    // An eased pass needs twice the top speed to take the same time.
    const float length = m_target->Length() * (Easing == EasingMode::None ? 1 : 2);
    // A track of length 100 in 10 seconds gives a top speed of 10, or 20 when eased.
    if (AnimationMethod == Method::Time) {
        m_maxSpeed = m_duration > 0 ? length / m_duration : 0;
    } else {
        m_duration = m_maxSpeed > 0 ? length / m_maxSpeed : 0;
    }
}

void SplineAnimateRigidbody::Advance(float deltaTime) {
    if (m_duration <= 0) return;
    const float previous = std::exchange(m_elapsedTime, m_elapsedTime + deltaTime);
    // The first pass squares its share and so ends at twice its average speed; the later passes
    // keep that speed. With a duration of 10, the body is a quarter along after 5 seconds and at
    // the end after 10, and each further pass takes 5.
    const bool easesInOnce =
        Loop == LoopMode::LoopEaseInOnce && (Easing == EasingMode::EaseIn || Easing == EasingMode::EaseInOut);
    const bool isFirstPass = m_elapsedTime < m_duration;
    // Once up to speed, a pass takes half as long.
    const float pass = easesInOnce && !isFirstPass ? m_duration / 2 : m_duration;

    float share = std::fmod(m_elapsedTime, pass) / pass;
    switch (Loop) {
        case LoopMode::Once: share = Ease(std::min(m_elapsedTime / pass, 1.0f)); break;
        case LoopMode::Loop: share = Ease(share); break;
        case LoopMode::LoopEaseInOnce: share *= easesInOnce && isFirstPass ? share : 1; break;
        case LoopMode::PingPong: share = Ease(PingPong(m_elapsedTime, pass) / pass); break;
    }
    m_normalizedTime = share == 0 ? 0 : std::trunc(m_normalizedTime) + share;

    // With a pass of 10 seconds, a step from 9.9 to 10.1 moves the count from 0 to 1 and ends a
    // pass. With PingPong each direction counts as one.
    m_endReached =
        Loop == LoopMode::Once ? m_normalizedTime >= 1 : std::trunc(m_elapsedTime / pass) > std::trunc(previous / pass);
    if (m_endReached && Loop == LoopMode::Once) m_playing = false;
}

float SplineAnimateRigidbody::Ease(float share) const {
    switch (Easing) {
        case EasingMode::EaseIn: return share * share;
        case EasingMode::EaseOut: return share * (2 - share);
        // The halves meet at 0.5 with equal speed: 0.25 gives 0.125 and 0.75 gives 0.875.
        case EasingMode::EaseInOut: return share <= 0.5f ? 2 * share * share : 4 * share - 2 * share * share - 1;
        case EasingMode::None: break;
    }
    return share;
}

void SplineAnimateRigidbody::Move(Motion motion) {
    if (!m_target || !m_rigidbody) return;
    const float passes = m_normalizedTime + m_startOffset;
    // Whole numbers are kept apart so that 1 means the end of the track and not its start.
    // Otherwise the place wraps: a share of 0.7 with an offset of 0.5 lands at 0.2.
    const float place = passes == std::floor(passes) ? Clamp01(passes) : passes - std::floor(passes);
    const Vec3 position = m_target->PositionAt(place);
    const Quat rotation = RotationAt(place);

    if (motion == Motion::Jump) {
        m_rigidbody->Teleport(position, rotation);
    } else {
        m_rigidbody->MovePosition(position);
        m_rigidbody->MoveRotation(rotation);
    }
    Updated(position, rotation);
    // The flag is cleared before the signal goes out, so a handler that calls Restart does not
    // raise it again.
    if (std::exchange(m_endReached, false)) Completed();
}

Quat SplineAnimateRigidbody::RotationAt(float place) const {
    if (Alignment == AlignmentMode::None) return m_rigidbody->Rotation();
    Quat heading;
    if (Alignment == AlignmentMode::SplineObject) heading = m_target->Object().Rotation();
    if (Alignment == AlignmentMode::SplineElement) {
        Vec3 tangent = m_target->TangentAt(place);
        // Where the track has no direction, one is taken slightly ahead, or slightly behind at the
        // very end.
        if (tangent == Vec3{}) tangent = m_target->TangentAt(place < 1 ? std::min(place + 0.01f, 1.0f) : place - 0.01f);
        heading = LookRotation(tangent, m_target->Object().Up());
    }
    // The conjugate first undoes the turn of the object's own axes, so that the chosen forward
    // axis ends up along the heading.
    return heading * glm::conjugate(LookRotation(DirectionOf(ObjectForwardAxis), DirectionOf(ObjectUpAxis)));
}

} // namespace pimlet
