// The one ball, and through it the whole game of football. It joins the server's match to each client's prediction
// over the network, and is what the rest of the game asks about football.
#pragma once

#include <optional>

#include "avatar/world/interaction/interactable.h"
#include "core/presence/rich_presence_situation.h"
#include "engine/net/net_component.h"
#include "minigames/football/football_local_player.h"
#include "minigames/football/rules/football_clock.h"
#include "minigames/football/rules/football_match.h"
#include "minigames/football/rules/football_prediction.h"
#include "minigames/football/view/football_ball_look.h"
#include "minigames/football/view/football_goal.h"
#include "minigames/football/view/football_sounds.h"

namespace pimlet {

class FootballPitch;

class FootballBall : public NetComponent, public IInteractable, public IRichPresenceSource {
public:
    // Null while no game is running.
    static FootballBall* Instance() { return s_instance.Get(); }

    void Describe(Fields& fields) override;

    FootballPitch& Pitch() const;
    int ScoreBlue() const { return m_scoreBlue; }
    int ScoreRed() const { return m_scoreRed; }
    int WinScore() const { return m_winScore; }
    // The server's ball where there is a server, else the one that this client plays with.
    FootballBallState State() const;

    bool IsLocalPlayerOnPitch() const { return m_player.IsOnPitch(); }
    bool LocalPlayerCanKick() const { return m_player.CanKick(); }
    bool IsCharging() const { return m_player.IsCharging(); }
    float Charge01() const { return m_player.Charge01(); }

    // On a touch screen the ball borrows the interaction button, which the kick then reads for itself.
    bool CanInteract() const override { return IsLocalPlayerOnPitch(); }
    void Interact() override {}
    std::string InteractionPrompt() const override { return {}; }
    SceneObject* PromptAnchor() const override;

    std::optional<RichPresence> TryGetPresence(const NetworkedPimlet& avatar) const override;

    // On clients.
    Signal<int, int> ScoreChanged; // blue, red
    Signal<const FootballGoal&> GoalScored;

    // The toucher's count, the time, the ball's position and velocity, the kind.
    ServerCall<uint16_t, double, Vec3, Vec3, FootballTouchKind> RpcServer_Touch{this, 0, From::AnyClient,
                                                                                &FootballBall::OnTouch};

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnStartNetwork() override;
    void OnStopNetwork() override;
    void OnUpdate() override;
    double GetRawNetworkTime() const;

    void OnStartServer() override;
    void OnStopServer() override { m_match.reset(); }
    void Update_Server();
    void OnTouch(Connection& sender, uint16_t seq, double time, Vec3 position, Vec3 velocity, FootballTouchKind kind);
    void OnGoal_Server(int goalIndex, int32_t scorerId, bool win);

    void OnStartClient() override;
    void OnStopClient() override;
    void Update_Client();
    void OnKeyframe(const FootballKeyframe& keyframe);
    void OnTouchRejected(uint16_t seq);
    void OnGoal(const FootballGoal& goal);
    void ShowScore();
    void SetInteractionCandidate(bool isCandidate);

    static inline Ref<FootballBall> s_instance;

    ObserversCall<FootballKeyframe> RpcClient_Keyframe{this, 1, To::LateJoiners, &FootballBall::OnKeyframe};
    TargetCall<uint16_t> RpcClient_TouchRejected{this, 2, &FootballBall::OnTouchRejected};
    ObserversCall<FootballGoal> RpcClient_Goal{this, 3, To::Everyone, &FootballBall::OnGoal};

    Synced<uint8_t> m_scoreBlue{this, 0};
    Synced<uint8_t> m_scoreRed{this, 1};
    Synced<double> m_lockedUntil{this, 2};

    Ref<FootballPitch> m_pitch;
    int m_winScore = 5;

    std::optional<FootballMatch> m_match;

    std::optional<FootballPrediction> m_prediction;
    FootballClock m_clock;
    FootballLocalPlayer m_player;
    FootballBallLook m_look;
    FootballSounds m_sounds;
    bool m_isInteractionCandidate = false;
};

} // namespace pimlet
