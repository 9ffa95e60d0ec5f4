// Decides, frame by frame, when the local player plays the ball: by running into it, or by charging a kick and
// letting go.
#pragma once

#include "minigames/football/rules/football_touch.h"

namespace pimlet {

class FootballKicker {
public:
    static constexpr float CHARGE_DEAD_TIME = 0.12f;
    static constexpr float CHARGE_FULL_TIME = 0.75f;
    static constexpr float CHARGE_START_RANGE = 7;
    static constexpr float KICK_BUFFER = 0.3f; // a kick waits this long for its chance
    static constexpr float LOCAL_TOUCH_COOLDOWN = 0.1f;
    static constexpr float KICK_TOUCH_COOLDOWN = 0.25f;

    enum class Button { Up, Pressed, Held, Taken }; // taken by a menu or the chat

    struct Frame {
        double time;
        FootballPlayerBody body;
        FootballBallState ball;
        FootballAim aim;
        Button button;
        bool isLocked; // a goal is being celebrated
    };

    static float GetCharge01(double heldSeconds);
    static bool IsInChargeRange(const FootballPlayerBody& body, const FootballBallState& ball);

    std::optional<FootballPlay> Update(const FootballArena& arena, const Frame& frame);
    // For a player who has left the pitch.
    void Cancel();

    bool CanKick() const { return m_canKick; }
    bool IsCharging() const { return m_chargeStart.has_value(); }
    float Charge01(double time) const { return m_chargeStart ? GetCharge01(time - *m_chargeStart) : 0; }

private:
    struct KickRequest {
        double time;
        float power;
    };

    void ReadButton(const Frame& frame);

    std::optional<double> m_chargeStart;
    std::optional<KickRequest> m_kickRequest;
    double m_nextLocalTouchTime = 0;
    double m_nextKickTime = 0;
    bool m_canKick = false;
};

} // namespace pimlet
