/*
 * Carries an avatar that jumps at a painting through its canvas and on to a destination. The
 * owner's avatar is flown along an arc in physics steps, then the screen fades, Arrive teleports
 * it and the picture returns. Avatars of other players are only watched, to play sound and ripples
 * when they cross. While an avatar is in m_divers, further contact starts nothing for it, so the
 * routine that puts it there has to take it out again.
 */
#include "minigames/painting/painting_portal.h"

#include "avatar/movement/networked_third_person_character.h"
#include "avatar/movement/third_person_camera_controller.h"
#include "avatar/networked_pimlet.h"
#include "avatar/teleport/pimlet_utils.h"
#include "core/game_manager.h"
#include "engine/audio/audio.h"
#include "engine/content/fields.h"
#include "minigames/painting/painting_ripple.h"
#include "ui/overlays/screen_fader.h"

namespace pimlet {

namespace {

// A despawned avatar is kept for the next player, so its Ref alone does not tell.
bool IsPresent(Ref<NetworkedPimlet> pimlet) {
    return pimlet && pimlet->IsSpawned();
}

// Called with true as the dive starts and with false from Arrive. Falling is set both times, which
// also ends the None mode that OwnerDive uses during the fade.
void SetInDive(NetworkedThirdPersonCharacter& character, bool isInDive) {
    character.Mover().SetDetectCollisions(!isInDive);
    character.SetMovementMode(MovementMode::Falling);
    if (auto* camera = character.CameraController()) camera->SetEnabled(!isInDive);
}

Vec3 Bezier(Vec3 start, Vec3 control, Vec3 end, float t) {
    return Lerp(Lerp(start, control, t), Lerp(control, end, t), t);
}

} // namespace

void PaintingPortal::Describe(Fields& fields) {
    fields.Required("destination", m_destination).Required("ripple", m_ripple)("enterSound", m_enterSound);
    fields("minApproachSpeed", m_minApproachSpeed)("minInputAlignment", m_minInputAlignment);
    fields("contactRippleStrength", m_contactRippleStrength)("crossRippleStrength", m_crossRippleStrength);
    fields("diveDuration", m_diveDuration)("diveArcHeight", m_diveArcHeight)("diveDepth", m_diveDepth);
    fields("diveEdgeMargin", m_diveEdgeMargin)("fadeDelay", m_fadeDelay)("fadeColor", m_fadeColor);
    fields("fadeOutDuration", m_fadeOutDuration)("holdDuration", m_holdDuration)("fadeInDuration", m_fadeInDuration);
}

void PaintingPortal::OnCharacterStay(NetworkedThirdPersonCharacter& character) {
    const Diver pimlet = character.Pimlet();
    if (m_divers.contains(pimlet)) return;
    if (!pimlet->IsOwner()) {
        // The second value is true only for a new key. Further contacts just refresh the time, so
        // each avatar has one watcher at a time.
        const bool isNew = m_remoteLastSeen.insert_or_assign(pimlet, Clock::Time()).second;
        if (isNew) StartRoutine(WatchRemote(pimlet));
    } else if (IsJumpingIn(character)) {
        PlayContact(character.Mover().Center());
        StartRoutine(OwnerDive(pimlet));
    }
}

// The canvas faces along Forward, so inward is its opposite. An airborne avatar counts if it
// either moves or steers into the canvas strongly enough; one on the ground never does.
bool PaintingPortal::IsJumpingIn(const NetworkedThirdPersonCharacter& character) const {
    const Vec3 inward = -m_ripple->Object().Forward();
    return !character.IsGrounded() && (glm::dot(Horizontal(character.Velocity()), inward) >= m_minApproachSpeed ||
                                       glm::dot(character.MovementDirection(), inward) >= m_minInputAlignment);
}

void PaintingPortal::PlayContact(Vec3 point) {
    m_ripple->AddRipple(point, m_contactRippleStrength);
    Audio::PlayOneShot(m_enterSound, point);
}

Vec3 PaintingPortal::ThroughPoint(const CharacterMover& mover) const {
    const SceneObject& canvas = m_ripple->Object();
    const Vec2 body{mover.Radius(), mover.Height() / 2};
    // How far from the middle the body's center may cross. A half width of 1, a radius of 0.3 and
    // a margin of 0.1 leave 0.6, so an aim of 0.9 is pulled in to 0.6. A canvas too small for the
    // body leaves 0, its middle.
    const Vec2 room = glm::max(m_ripple->HalfSize() * Vec2{canvas.WorldScale()} - body - m_diveEdgeMargin, 0.0f);
    const Vec2 aim{canvas.ToLocalDirection(mover.Center() - m_ripple->SurfaceCenter())};
    return m_ripple->SurfaceCenter() + canvas.ToWorldDirection({glm::clamp(aim, -room, room), 0});
}

Routine PaintingPortal::OwnerDive(Diver diver) {
    m_divers.insert(diver);
    GameManager::Instance()->LockControls(true);
    SetInDive(diver->Character(), true);
    diver->Character().Mover().PauseGroundConstraint(1);
    const Vec3 facing = Horizontal(-m_ripple->Object().Forward());
    // A painting that lies flat has no horizontal facing to turn to.
    if (LengthSq(facing) > 0.0001f) diver->Character().Mover().Turn(LookRotation(facing));

    co_await FlyThroughCanvas(diver);
    if (IsPresent(diver)) {
        diver->Character().SetMovementMode(MovementMode::None);
        co_await Seconds(m_fadeDelay);
        co_await FadeAndArrive(diver);
    } else {
        // The avatar left during the flight. Its collisions and camera still have to be restored,
        // and the controls are unlocked below either way.
        Arrive(diver);
    }
    GameManager::Instance()->LockControls(false);
    m_divers.erase(diver);
}

Routine PaintingPortal::FlyThroughCanvas(Diver diver) {
    const CharacterMover& mover = diver->Character().Mover();
    const Vec3 start = mover.Center(), through = ThroughPoint(mover);
    const Vec3 end = through - m_ripple->Object().Forward() * (m_diveDepth + mover.Radius());
    // The curve only goes half the way to its control point, so an arc height of 1 lifts the
    // middle of the path by 0.5.
    const Vec3 control = (start + through) / 2.0f + m_ripple->Object().Up() * m_diveArcHeight;
    // The straight way out goes on at the speed with which the arc ends.
    const float exitSpeed = std::max(2 * glm::distance(through, control) / m_diveDuration, 0.01f);
    const float exitDuration = glm::distance(through, end) / exitSpeed;

    bool hasCrossed = false;
    for (float time = 0; time < m_diveDuration + exitDuration;) {
        co_await NextFixedStep();
        // Checked after every wait, as the avatar may have despawned meanwhile.
        if (!IsPresent(diver)) co_return;
        time += Clock::FIXED_DELTA_TIME;
        const Vec3 target = time <= m_diveDuration ? Bezier(start, control, through, time / m_diveDuration)
                                                   : Lerp(through, end, (time - m_diveDuration) / exitDuration);
        // The speed that covers the gap to the target in one step: 0.1 in 0.02 seconds makes 5.
        // Measuring from where the avatar really is keeps errors from adding up.
        diver->Character().Launch((target - mover.Center()) / Clock::FIXED_DELTA_TIME, true, true);
        if (time >= m_diveDuration && !std::exchange(hasCrossed, true)) {
            m_ripple->AddRipple(through, m_crossRippleStrength);
        }
    }
}

Routine PaintingPortal::FadeAndArrive(Diver diver) {
    const Ref<ScreenFader> fader = ScreenFader::Instance();
    if (!fader) co_return Arrive(diver);
    const Color usualColor = fader->GetColor();
    fader->SetColor(m_fadeColor);
    // Not the fader's own transition: another fade would drop its call, and leave the diver inside the wall.
    fader->FadeToBlack(m_fadeOutDuration);
    co_await Seconds(m_fadeOutDuration);
    Arrive(diver);
    co_await Seconds(m_holdDuration);
    fader->FadeFromBlack(m_fadeInDuration);
    co_await Seconds(m_fadeInDuration);
    // Put back only after the fade-in, or the tint would change while still on screen.
    fader->SetColor(usualColor);
}

void PaintingPortal::Arrive(Diver diver) {
    // Restoring needs just the object, not a spawned avatar: a pooled one would otherwise reach
    // its next player without collisions. The teleport below is for an avatar that is still
    // present.
    if (diver) SetInDive(diver->Character(), false);
    if (IsPresent(diver)) PimletUtils::TeleportTo(*diver, m_destination.Get());
}

Routine PaintingPortal::WatchRemote(Diver remote) {
    bool hasCrossed = false;
    while (IsPresent(remote) && Clock::Time() - m_remoteLastSeen[remote] < REMOTE_LOST_DELAY) {
        const Vec3 middle = remote->Object().Position() + UP * (remote->Character().Mover().Height() / 2);
        // The body's middle is behind the surface once the distance is negative.
        hasCrossed = m_ripple->SignedDistance(middle) < 0;
        if (hasCrossed) {
            PlayContact(middle);
            m_ripple->AddRipple(middle, m_crossRippleStrength);
            break;
        }
        co_await NextFrame();
    }
    // No wait lies between this and the insertion into m_divers, so no contact can start a second
    // watcher in between. The entry then stays long enough for the remote dive to end.
    m_remoteLastSeen.erase(remote);
    if (!hasCrossed) co_return;
    m_divers.insert(remote);
    co_await Seconds(REMOTE_DIVE_DURATION);
    m_divers.erase(remote);
}

} // namespace pimlet
