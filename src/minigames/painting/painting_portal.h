// The volume before a painting that players can jump into. It flies the local avatar through the canvas and brings it
// out elsewhere behind a fade. Of other players' dives it only shows the ripples.
#pragma once

#include <map>
#include <set>
#include "avatar/world/triggers/avatar_trigger.h"
#include "engine/audio/sound_event.h"
#include "engine/base/color.h"

namespace pimlet {

class CharacterMover;
class PaintingRipple;

class PaintingPortal : public CharacterTrigger {
public:
    static constexpr float REMOTE_LOST_DELAY = 0.5f, REMOTE_DIVE_DURATION = 3;

    void Describe(Fields& fields) override;

private:
    using Diver = Ref<NetworkedPimlet>;

    void OnCharacterStay(NetworkedThirdPersonCharacter& character) override;

    bool IsJumpingIn(const NetworkedThirdPersonCharacter& character) const;
    void PlayContact(Vec3 point);
    // The point of the surface nearest to the diver at which it fits through the frame.
    Vec3 ThroughPoint(const CharacterMover& mover) const;

    Routine OwnerDive(Diver diver);
    Routine FlyThroughCanvas(Diver diver);
    Routine FadeAndArrive(Diver diver);
    void Arrive(Diver diver);
    Routine WatchRemote(Diver remote);

    Ref<SceneObject> m_destination;
    Ref<PaintingRipple> m_ripple;
    SoundEvent m_enterSound;
    float m_minApproachSpeed = 1;
    float m_minInputAlignment = 0.5f;
    float m_contactRippleStrength = 0.5f;
    float m_crossRippleStrength = 1;
    float m_diveDuration = 0.45f;
    float m_diveArcHeight = 0.5f;
    float m_diveDepth = 0.6f;
    float m_diveEdgeMargin = 0.15f;
    float m_fadeDelay = 0.6f;
    Color m_fadeColor = Color::White();
    float m_fadeOutDuration = 0.45f;
    float m_holdDuration = 0.3f;
    float m_fadeInDuration = 0.6f;

    std::set<Diver> m_divers;
    std::map<Diver, double> m_remoteLastSeen;
};

} // namespace pimlet
