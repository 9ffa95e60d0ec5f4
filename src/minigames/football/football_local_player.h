// The local player on the pitch: it reads their avatar, their camera and the kick button for the FootballKicker.
#pragma once

#include "minigames/football/rules/football_kicker.h"

namespace pimlet {

class Character;
class FootballPitch;
class NetworkedPimlet;

class FootballLocalPlayer {
public:
    static constexpr float PITCH_MARGIN = 2.5f;
    static constexpr const char* INTERACT_ACTION = "Interact";

    void Describe(Fields& fields);

    // Once a frame. Returns the touch that the avatar makes, if there is an avatar and it does.
    std::optional<FootballPlay> Update(const FootballPitch& pitch, const NetworkedPimlet* avatar,
                                       const FootballBallState& ball, bool isLocked);
    void Leave();

    bool IsOnPitch() const { return m_isOnPitch; }
    bool CanKick() const { return m_kicker.CanKick(); }
    bool IsCharging() const { return m_kicker.IsCharging(); }
    float Charge01() const;
    bool WantsTouchButton() const { return m_wantsTouchButton; }

private:
    // Where the camera looks, and higher the further it is tilted up.
    FootballAim GetKickAim(const FootballPitch& pitch, const Character& character) const;

    // In degrees.
    float m_baseLoft = 4;
    float m_neutralCameraPitch = 12;
    float m_loftPerDegree = 0.9f;
    float m_maxLoft = 40;

    FootballKicker m_kicker;
    bool m_isOnPitch = false;
    bool m_wantsTouchButton = false;
};

} // namespace pimlet
