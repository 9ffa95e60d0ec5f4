/*
 * Plays a server-side avatar as a bot, through a small state machine that idles, walks, emotes or
 * dances. Init must run first, since it finds the avatar's parts and takes over its movement. Each
 * frame Think counts down one shared state timer and picks a new action when the current one is
 * over. Dancers are the exception: they wait until StartSyncedDance is called and then keep
 * dancing. OnDisable gives the avatar back and ends the brain.
 */
#include "chat/bots/pimlet_bot.h"

#include <limits>

#include "avatar/look/pimlet_animator.h"
#include "avatar/movement/networked_third_person_character.h"
#include "avatar/networked_pimlet.h"
#include "chat/chat_manager.h"
#include "core/game_manager.h"
#include "engine/base/random.h"
#include "engine/physics/physics.h"

namespace pimlet {
namespace {

constexpr float FALL_RESPAWN_DEPTH = 20;
constexpr float EMOTE_START_TIMEOUT = 2, EMOTE_SAFETY_TIMEOUT = 15;
constexpr float MIN_CHAT_INTERVAL = 20, MAX_CHAT_INTERVAL = 60;
constexpr float JUMP_CHANCE_PER_SECOND = 0.3f, SPRINT_CHANCE = 0.4f;
constexpr int WALK_TARGET_TRIES = 5;
constexpr std::string_view DANCE_ANIMATION_PARAMETER = "TabboDanceEmote";

constexpr const char* CHAT_LINES[] = {
    "Hello, everyone!",
    "hi hi",
    "Lovely afternoon, neighbours!",
    "haha",
    "ooh, nice",
    "no way!",
    "wheee",
    "When does the next train leave?",
    "Anyone up for a race?",
    "How do you double jump?",
    "Follow me, I know a shortcut!",
    "Happy Pimlet Day!",
    "I could stay in this town forever",
    // From "The Sword in the Fountain", which every Pimlet hears at bedtime.
    "\"A sword is only a spoon that takes itself seriously.\"",
    "\"I may be small, but so is a spark.\"",
    "\"The tide went out, and I went after it.\"",
    "\"Keep your crown. I came for the soup.\"",
    "\"No tower is taller than two friends and a ladder.\"",
    "\"Leave the blade in the water, and let it dream of fish.\"",
    "\"We shall be home before the lamps are lit.\"",
};

float Between(float min, float max) {
    return Random::Shared().Range(min, max);
}

const std::vector<EmoteData>& Emotes() {
    return GameManager::Instance()->EmoteDataList().Emotes;
}

} // namespace

void PimletBot::Init(Vec3 center, float wanderRadius, Role role) {
    m_pimlet = Object().Get<NetworkedPimlet>();
    m_character = &m_pimlet->Character();
    m_animator = Object().GetInChildren<PimletAnimator>(Inactive::Include);
    m_center = center;
    m_wanderRadius = wanderRadius;
    m_role = role;

    m_character->SetSimulated(true);
    m_character->Mover().Body().SetInterpolated(true);
    m_character->StopEmoting();
    m_character->StopJumping();
    m_character->SetVelocity({});
    m_character->SetMovementMode(MovementMode::Falling);

    // The first line comes at a random moment within a minute, so that bots created together do
    // not all talk at once.
    m_nextChatTime = Clock::Time() + Between(0, MAX_CHAT_INTERVAL);
    // A dancer's idle time practically never runs out, so it stands still until StartSyncedDance.
    StartIdle(role == Role::Dancer ? std::numeric_limits<float>::max() : Between(0, 2));
}

void PimletBot::StartSyncedDance() {
    if (m_role != Role::Dancer) return;
    m_state = State::Dance;
    RequestDance();
}

void PimletBot::OnUpdate() {
    // The brain removes itself as soon as its avatar is gone, is not on the server or is no longer
    // a bot.
    if (!m_pimlet || !m_pimlet->IsServer() || !m_pimlet->IsBot()) return Destroy();
    // More than 20 units below the centre counts as having fallen out of the world. With the
    // centre at height 5, that is below -15.
    if (Object().Position().y < m_center.y - FALL_RESPAWN_DEPTH) RecoverFromFall();
    Think(Clock::DeltaTime());
    if (m_role != Role::Dancer) Chat();
    m_animator->UpdateParameters(Clock::DeltaTime());
}

void PimletBot::OnDisable() {
    // Let go at once: the pool may hand the avatar to someone else before this brain is destroyed.
    m_pimlet = nullptr;
    // The member is emptied before the avatar is released, so a second call finds null and does
    // not touch an avatar that may have a new user. The two settings undo what Init switched on.
    if (const auto character = std::exchange(m_character, nullptr)) {
        character->SetSimulated(false);
        character->Mover().Body().SetInterpolated(false);
    }
    Destroy();
}

void PimletBot::RecoverFromFall() {
    m_character->SetVelocity({});
    m_character->Mover().SetPosition(m_center + UP);
    // After this second a wanderer picks a new action, and a dancer goes back to its dance.
    StartIdle(1);
}

void PimletBot::Think(float deltaTime) {
    m_stateTimer -= deltaTime;
    // Checked in every state, so a jump begun while walking is still released if the walk ends
    // first.
    if (m_jumpReleaseTime && Clock::Time() >= *m_jumpReleaseTime) {
        m_character->StopJumping();
        m_jumpReleaseTime.reset();
    }

    switch (m_state) {
        case State::Idle:
            if (m_stateTimer <= 0) ChooseNextAction();
            break;
        case State::Walk: Walk(deltaTime); break;
        case State::Emote:
            if (!IsEmoteOver()) break;
            if (m_character->IsEmoting()) m_character->StopEmoting();
            ChooseNextAction();
            break;
        case State::Dance:
            // Starts the dance again when it has stopped, but leaves each request two seconds to
            // take effect, so that it is not restarted every frame.
            if (!m_character->IsEmoting() && Clock::Time() - m_emoteRequestTime > EMOTE_START_TIMEOUT) RequestDance();
            break;
    }
}

void PimletBot::Walk(float deltaTime) {
    const Vec3 way = Horizontal(m_target - Object().Position());
    // Closer than one unit counts as arrived, which also keeps a zero vector from being
    // normalized. The timer ends walks that are blocked.
    if (LengthSq(way) < 1 || m_stateTimer <= 0) return ChooseNextAction();
    m_character->SetMovementDirection(Normalized(way));

    // Scaling by the frame time keeps the jump rate independent of the frame rate: a frame of 0.05
    // seconds has a chance of 0.015. While a jump is still held, no new one starts.
    if (m_jumpReleaseTime || !Random::Shared().Chance(JUMP_CHANCE_PER_SECOND * deltaTime)) return;
    m_character->Jump();
    m_jumpReleaseTime = Clock::Time() + Between(0.1f, 0.3f);
}

bool PimletBot::IsEmoteOver() {
    const double sinceRequest = Clock::Time() - m_emoteRequestTime;
    // Not emoting can mean finished or not yet begun. It counts as over if the emote was seen
    // running earlier, or if it has not begun within two seconds.
    if (!m_character->IsEmoting()) return m_emoteStarted || sinceRequest > EMOTE_START_TIMEOUT;
    m_emoteStarted = true;
    // A cancelable emote ends when its 3 to 10 seconds are up. Others play to their own end, with
    // 15 seconds after the request as the limit.
    return (m_emoteCancelable && m_stateTimer <= 0) || sinceRequest > EMOTE_SAFETY_TIMEOUT;
}

void PimletBot::Chat() {
    if (Clock::Time() < m_nextChatTime) return;
    // Set before the manager is looked up, so a missing one is not asked for again every frame.
    m_nextChatTime = Clock::Time() + Between(MIN_CHAT_INTERVAL, MAX_CHAT_INTERVAL);
    if (ChatManager* chat = ChatManager::Instance()) {
        chat->SendBotMessage_Server(Random::Shared().Pick(CHAT_LINES), m_pimlet->ClientId());
    }
}

void PimletBot::ChooseNextAction() {
    // Only a fall ends a dancer's wait, and it must not wander off afterwards.
    if (m_role == Role::Dancer) return StartSyncedDance();

    const float roll = Random::Shared().Value();
    if (m_role == Role::EmoteSpammer) {
        // One roll decides everything. A spammer emotes 75% of the time, idles 10% and walks 15%;
        // a wanderer walks 55%, idles 30% and emotes 15%.
        if (roll < 0.75f) return StartEmote();
        return roll < 0.85f ? StartIdle(Between(0.3f, 1.5f)) : StartWalk();
    }
    if (roll < 0.55f) return StartWalk();
    return roll < 0.85f ? StartIdle(Between(1, 4)) : StartEmote();
}

void PimletBot::StandStill() {
    m_character->SetMovementDirection({});
    m_character->StopSprinting();
}

void PimletBot::StartIdle(float duration) {
    m_state = State::Idle;
    m_stateTimer = duration;
    StandStill();
}

void PimletBot::StartWalk() {
    m_state = State::Walk;
    m_stateTimer = Between(4, 8);
    m_target = PickWalkTarget();
    Random::Shared().Chance(SPRINT_CHANCE) ? m_character->Sprint() : m_character->StopSprinting();
}

void PimletBot::StartEmote() {
    // Picking from an empty list is impossible, so the bot walks instead.
    if (Emotes().empty()) return StartWalk();
    const EmoteData& emote = Random::Shared().Pick(Emotes());
    m_state = State::Emote;
    m_stateTimer = Between(3, 10);
    // Cleared for each emote, or IsEmoteOver would take the pause before this one starts for its
    // end.
    m_emoteStarted = false;
    m_emoteCancelable = emote.Cancelable;
    m_emoteRequestTime = Clock::Time();
    StandStill();
    m_character->StartEmoting(emote.Index + 1, emote.Cancelable);
}

void PimletBot::RequestDance() {
    const auto dance = std::ranges::find(Emotes(), DANCE_ANIMATION_PARAMETER, &EmoteData::AnimationParameter);
    if (dance == Emotes().end()) return;
    m_emoteRequestTime = Clock::Time();
    StandStill();
    m_character->StartEmoting(dance->Index + 1, true);
}

// Somewhere with ground under it, on this side of the town's invisible walls.
Vec3 PimletBot::PickWalkTarget() const {
    const QueryFilter walls{LayerMask::Named({"InvisibleWalls"})}, ground{LayerMask::Named({"Default"})};
    for (int i = 0; i < WALK_TARGET_TRIES; ++i) {
        const Vec2 offset = Random::Shared().InsideUnitCircle() * m_wanderRadius;
        const Vec3 point = m_center + Vec3(offset.x, 0, offset.y);
        if (Physics::Linecast(m_center + UP, point + UP, walls)) continue;
        // Looks for ground from 5 above to 5 below. The point keeps the centre's height, not the
        // ground's, which is enough because Walk only uses the horizontal distance.
        if (Physics::Raycast(point + UP * 5.0f, -UP, 10, ground)) return point;
    }
    // After five failed tries the bot heads back to the centre.
    return m_center;
}

} // namespace pimlet
