/*
 * Runs both halves of football from one component: a match on a server, a prediction on a client,
 * and the two side by side on a host. A local touch is predicted at once and then sent to the
 * server, where OnTouch has the match accept it or answers that sender with a rejection carrying
 * the same count. What the match decides comes back as keyframes, goals and synced values.
 * OnUpdate runs the server's half before the client's, so a host predicts against a match that is
 * already up to date for the frame.
 */
#include "minigames/football/football_ball.h"

#include "avatar/movement/networked_third_person_character.h"
#include "avatar/networked_pimlet.h"
#include "avatar/world/interaction/interaction_manager.h"
#include "core/game_manager.h"
#include "core/presence/rich_presence_manager.h"
#include "engine/base/clock.h"
#include "engine/content/fields.h"
#include "engine/net/connection.h"
#include "engine/net/network_manager.h"
#include "engine/scene/scene.h"
#include "minigames/football/football_pitch.h"

namespace pimlet {
namespace {

int32_t GetLocalToucherId() {
    const NetworkedPimlet* own = GameManager::LocalPimlet();
    return own ? own->ClientId() : FootballKeyframe::NO_TOUCHER;
}

// Collects the bots on or just beside the pitch, with their bodies in the pitch's frame, as the
// match takes them in each update.
std::vector<FootballMatch::Bot> BotsOn(const FootballPitch& pitch) {
    std::vector<FootballMatch::Bot> bots;
    // Bots have the lowest ids, so a crowd of players costs nothing here.
    const auto& pimlets = NetworkedPimlet::ClientIdToPimlets();
    // The end is the first id above BOT_CLIENT_ID_START, so that id itself is still visited. IsBot
    // is checked as well, since the range alone does not prove that an entry is a bot.
    const auto end = pimlets.upper_bound(NetworkedPimlet::BOT_CLIENT_ID_START);
    for (auto entry = pimlets.begin(); entry != end; ++entry) {
        const NetworkedPimlet* pimlet = entry->second.Get();
        if (pimlet && pimlet->IsBot() && pitch.IsNear(pimlet->Object().Position(), 1)) {
            bots.push_back({entry->first, pitch.MakeBody(pimlet->Character())});
        }
    }
    return bots;
}

} // namespace

void FootballBall::Describe(Fields& fields) {
    fields("pitch", m_pitch)("winScore", m_winScore);
    m_player.Describe(fields);
    m_look.Describe(fields);
    m_sounds.Describe(fields);
}

FootballPitch& FootballBall::Pitch() const {
    return *m_pitch;
}

// On a host both halves exist and the match wins. With neither running, the caller gets a default
// state rather than an error.
FootballBallState FootballBall::State() const {
    if (m_match) return m_match->Trajectory().Cursor();
    return m_prediction ? m_prediction->Ball() : FootballBallState{};
}

SceneObject* FootballBall::PromptAnchor() const {
    return &m_pitch->PromptAnchor();
}

std::optional<RichPresence> FootballBall::TryGetPresence(const NetworkedPimlet&) const {
    if (!IsLocalPlayerOnPitch()) return std::nullopt;
    return RichPresence{RichPresenceSituation::Football};
}

void FootballBall::OnCreate() {
    // A pitch set through the fields is kept, and the scene is searched only when there is none.
    // Later methods use m_pitch without a check.
    if (!m_pitch) m_pitch = Scene::Find<FootballPitch>();
    InteractionManager::AddInteractClaim(*this, [this] { return IsLocalPlayerOnPitch(); });
    for (Synced<uint8_t>* score : {&m_scoreBlue, &m_scoreRed}) {
        score->Changed.Connect(this, [this](uint8_t, uint8_t, NetSide side) {
            if (side == NetSide::Client) ShowScore();
        });
    }
}

void FootballBall::OnDestroy() {
    RichPresenceManager::Unregister(this);
}

void FootballBall::OnStartNetwork() {
    s_instance = this;
}

void FootballBall::OnStopNetwork() {
    // Cleared only if this ball is still the current one, so that stopping an old ball cannot wipe
    // out a newer one that has taken its place.
    if (Instance() == this) s_instance = nullptr;
}

void FootballBall::OnUpdate() {
    // These are two separate tests and not a choice, because a host needs both updates in the same
    // frame.
    if (m_match) Update_Server();
    if (m_prediction && m_prediction->HasDisplay()) Update_Client();
}

double FootballBall::GetRawNetworkTime() const {
    return Network().Time().NetworkTime();
}

// The server

void FootballBall::OnStartServer() {
    m_match.emplace(m_pitch->Arena(), m_pitch->KickoffPosition(), m_winScore);
    m_match->Broadcast.Connect(this, [this](const FootballKeyframe& keyframe) { RpcClient_Keyframe(keyframe); });
    m_match->Scored.Connect(this, &FootballBall::OnGoal_Server);
    // Starting comes last, after both signals are connected, so that anything the match announces
    // while starting is passed on.
    m_match->Start(GetRawNetworkTime());
}

void FootballBall::Update_Server() {
    m_match->Update(GetRawNetworkTime(), BotsOn(*m_pitch));
    // The match keeps the real values and these are copies for the clients. Anything written to
    // them elsewhere on the server is replaced at the next update.
    m_scoreBlue = m_match->ScoreBlue();
    m_scoreRed = m_match->ScoreRed();
    m_lockedUntil = m_match->LockedUntil();
}

// Position and velocity arrive in the pitch's frame, as the client's prediction holds them.
void FootballBall::OnTouch(Connection& sender, uint16_t seq, double time, Vec3 position, Vec3 velocity,
                           FootballTouchKind kind) {
    const NetworkedPimlet* toucher = NetworkedPimlet::Find(sender.ClientId());
    // The toucher's id is taken from the connection and not from the message, so a client can only
    // touch the ball as itself.
    const FootballKeyframe touch{
        .Time = time, .State = {position, velocity}, .ToucherId = sender.ClientId(), .ToucherSeq = seq, .Kind = kind};
    // The match weighs the touch against where the server has the avatar, converted to the pitch's
    // frame. A sender without an avatar is refused before the match is asked, and still gets its
    // rejection.
    const bool isAccepted = toucher && m_match->TryAccept(touch, m_pitch->ToLocal(toucher->Object().Position()));
    if (!isAccepted) RpcClient_TouchRejected(sender, seq);
}

void FootballBall::OnGoal_Server(int goalIndex, int32_t scorerId, bool win) {
    const NetworkedPimlet* scorer = NetworkedPimlet::Find(scorerId);
    // A bot has no player to reward. An id that finds nobody also skips this, and the goal is then
    // announced with an empty name.
    if (scorer && !scorer->IsBot()) scorer->RpcClient_UnlockAchievement.ToOwner(AchievementId::SOCCER_GOAL);
    RpcClient_Goal({.goalIndex = static_cast<uint8_t>(goalIndex),
                    .scorerName = scorer ? scorer->UserName() : "",
                    .blue = m_match->ScoreBlue(),
                    .red = m_match->ScoreRed(),
                    .win = win});
}

// A client

void FootballBall::OnStartClient() {
    m_prediction.emplace(m_pitch->Arena());
    m_prediction->Touched.Connect(this,
                                  [this](const FootballPlay& play) { m_sounds.PlayTouchFeedback(*m_pitch, play); });
    m_prediction->Struck.Connect(this, [this](FootballHit hit, Vec3 at) { m_sounds.PlayImpact(*m_pitch, hit, at); });
    m_prediction->Returned.Connect(this, [this](Vec3 from, Vec3 to) { m_look.PlayReturn(*m_pitch, from, to); });
    // On a host whose match is already running, the prediction takes its current keyframe directly
    // instead of waiting for the next one.
    if (m_match) OnKeyframe(m_match->Trajectory().Keyframe());
    // Shows the score as it stands, since the Changed handlers run only when a value changes.
    ShowScore();
    RichPresenceManager::Register(this);
}

void FootballBall::OnStopClient() {
    RichPresenceManager::Unregister(this);
    // Withdraws from the interaction manager and drops any charge, so that nothing of this session
    // stays active once the prediction is gone. The clock starts afresh for the next one.
    SetInteractionCandidate(false);
    m_player.Leave();
    m_prediction.reset();
    m_clock = {};
}

void FootballBall::Update_Client() {
    // A host uses the very time its match runs on. Other clients go through m_clock, which is
    // given the raw time and the length of the frame.
    const double now = IsHost() ? GetRawNetworkTime() : m_clock.Follow(GetRawNetworkTime(), Clock::UnscaledDeltaTime());
    const NetworkedPimlet* own = GameManager::LocalPimlet();
    m_prediction->SetLocalToucherId(GetLocalToucherId());
    m_prediction->Advance(now, Clock::UnscaledDeltaTime(),
                          own ? std::optional(m_pitch->ToLocal(own->Object().Position())) : std::nullopt);

    // The prediction has advanced by now, so the player is judged against this frame's ball. The
    // lock ends exactly at m_lockedUntil: with 12.5 there, 12.4 is locked and 12.5 is not.
    if (const auto play = m_player.Update(*m_pitch, own, m_prediction->Ball(), now < m_lockedUntil)) {
        const FootballKeyframe touch = m_prediction->PredictLocalTouch(*play);
        // The count and state sent are those of the predicted touch, so that a later rejection can
        // name the one it refers to.
        RpcServer_Touch(touch.ToucherSeq, touch.Time, touch.State.Position, touch.State.Velocity, touch.Kind);
    }
    SetInteractionCandidate(m_player.WantsTouchButton());

    m_prediction->FadeOffset(Clock::DeltaTime());
    m_look.Update(Object(), *m_pitch, *m_prediction, m_player);
}

void FootballBall::OnKeyframe(const FootballKeyframe& keyframe) {
    if (m_prediction) m_prediction->Receive(keyframe, GetRawNetworkTime());
}

void FootballBall::OnTouchRejected(uint16_t seq) {
    if (m_prediction) m_prediction->Reject(seq);
}

void FootballBall::OnGoal(const FootballGoal& goal) {
    // The index came over the network and is checked before use, because GetGoalWorldPosition
    // throws for one out of range. With two goals, 2 and above are dropped.
    if (goal.goalIndex >= m_pitch->Arena().Goals.size()) return;
    m_pitch->PlayGoal(goal);
    m_sounds.PlayGoal(m_pitch->GetGoalWorldPosition(goal.goalIndex));
    GoalScored(goal);
}

void FootballBall::ShowScore() {
    m_pitch->SetScore(ScoreBlue(), ScoreRed());
    ScoreChanged(ScoreBlue(), ScoreRed());
}

void FootballBall::SetInteractionCandidate(bool isCandidate) {
    // Without a manager the flag stays as it was, so the next frame's call tries again. Otherwise
    // the flag keeps a per-frame call from registering the ball twice.
    if (isCandidate == m_isInteractionCandidate || !InteractionManager::IsInstanced()) return;
    m_isInteractionCandidate = isCandidate;
    if (isCandidate) {
        InteractionManager::Instance()->Register(this);
    } else {
        InteractionManager::Instance()->Unregister(this);
    }
}

} // namespace pimlet
