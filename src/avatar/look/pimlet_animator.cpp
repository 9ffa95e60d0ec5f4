/*
 * Reads the character's speed, footing, climb and turning and writes them into animator
 * parameters. UpdateParameters works out m_forwardAmount first, because the jump and lean steps
 * scale by it. In the other direction, clip events arrive at the handler connected in OnCreate,
 * which sends the emote's message or ends the emote. SetPimlet must come before UpdateParameters
 * and StopEmotingAnimation, which use the avatar unchecked.
 */
#include "avatar/look/pimlet_animator.h"

#include "avatar/movement/networked_third_person_character.h"
#include "avatar/networked_pimlet.h"
#include "chat/chat_manager.h"
#include "core/catalogues/emote_data.h"
#include "engine/animation/animator.h"
#include "engine/base/application.h"

namespace pimlet {
namespace {

constexpr AnimatorParameterId FORWARD_AMOUNT = "Forward";
constexpr AnimatorParameterId ON_GROUND = "OnGround";
constexpr AnimatorParameterId CROUCH = "Crouch";
constexpr AnimatorParameterId JUMP = "Jump";
constexpr AnimatorParameterId JUMP_LEG = "JumpLeg";
constexpr AnimatorParameterId LEAN = "Lean";
constexpr AnimatorParameterId ALWAYS_CLEARED[] = {"TalkEmote", "SurprisedEmote", "BackflipEmote",
                                                  PimletAnimator::FALLBACK_EMOTE};

constexpr float DAMP_TIME = 0.1f;
constexpr float FLIGHT_CLIMB_SHARE = 0.25f;
constexpr double RUN_CYCLE_LEG_OFFSET = 0.2;
constexpr float FULL_LEAN_TURN_RATE = 240; // degrees a second, at a sprint

} // namespace

// With a run speed of 4 and a sprint of 6, speed 2 gives 0.335, speed 4 gives 0.67 and speed 5
// gives 0.835. A run speed of zero would divide by zero, and a sprint no faster than the run
// leaves no upper range, so the result then stops at 0.67.
float PimletAnimator::ForwardAmountAt(float speed, float runSpeed, float sprintSpeed) {
    if (runSpeed <= 0) return 0;
    if (speed <= runSpeed || runSpeed >= sprintSpeed) return Clamp01(speed / runSpeed) * RunForward;
    return Lerp(RunForward, 1.0f, InverseLerp(runSpeed, sprintSpeed, speed));
}

void PimletAnimator::SetPimlet(NetworkedPimlet* pimlet) {
    m_pimlet = pimlet;
}

float PimletAnimator::ForwardAmount() const {
    // The controlling side answers with the undamped value, which the animator's own parameter
    // trails behind.
    return m_pimlet && m_pimlet->IsController() ? m_forwardAmount : m_animator->GetFloat(FORWARD_AMOUNT);
}

void PimletAnimator::OnCreate() {
    m_animator = Object().Get<Animator>();
    m_animator->Event.Connect(this, [this](std::string_view event) {
        // Copies on other machines play the clip as well, and without this check each would send
        // the message again.
        if (!m_pimlet || !m_pimlet->IsController()) return;
        if (event == "OnEmotePlayVoice") OnEmotePlayVoice();
        if (event == "OnEmoteFinished") OnEmoteFinished();
    });
}

void PimletAnimator::OnUpdate() {
    // Only the owner drives its animation, and a dedicated server owns no avatar.
    if (!Application::IsHeadless() && m_pimlet && m_pimlet->IsOwner()) UpdateParameters(Clock::DeltaTime());
}

void PimletAnimator::UpdateParameters(float deltaTime) {
    const auto& character = m_pimlet->Character();
    m_forwardAmount =
        ForwardAmountAt(glm::length(character.Velocity()), character.GetRunSpeed(), character.GetSprintSpeed());
    m_animator->SetFloat(FORWARD_AMOUNT, m_forwardAmount, DAMP_TIME, deltaTime);
    m_animator->SetBool(ON_GROUND, character.IsGrounded());
    m_animator->SetBool(CROUCH, character.IsCrouching());
    UpdateJump(deltaTime);
    UpdateLean(deltaTime);
}

void PimletAnimator::UpdateJump(float deltaTime) {
    const auto& character = m_pimlet->Character();
    const float climb = character.Velocity().y;
    // Falling passes the vertical speed on as it is, while flying takes a quarter of it, so a
    // climb of 2 gives 0.5 and 4 or more gives 1. In neither state the parameter keeps its last
    // value.
    if (character.IsFalling()) {
        m_animator->SetFloat(JUMP, climb, DAMP_TIME, deltaTime);
    } else if (character.IsFlying()) {
        m_animator->SetFloat(JUMP, std::clamp(climb * FLIGHT_CLIMB_SHARE, -1.0f, 1.0f), DAMP_TIME, deltaTime);
    }
    if (!character.IsGrounded()) return;
    // Tells the jump which leg leads.
    const double stride = std::fmod(m_animator->CurrentState().normalizedTime + RUN_CYCLE_LEG_OFFSET, 1.0);
    // normalizedTime counts whole loops too: 3.4 plus the offset is 3.6, which leaves a stride of
    // 0.6 and a negative value.
    m_animator->SetFloat(JUMP_LEG, stride < 0.5 ? m_forwardAmount : -m_forwardAmount);
}

void PimletAnimator::UpdateLean(float deltaTime) {
    // A frame without elapsed time would divide by zero below.
    if (deltaTime <= 0) return;
    const float yaw = m_pimlet->Object().Yaw();
    // The exchange stores this frame's yaw while handing over the last one. Turning from 350 to 10
    // degrees counts as 20, not 340.
    const float turnRate = DeltaAngle(std::exchange(m_lastYaw, yaw), yaw) / deltaTime;
    // Turning at 120 degrees a second gives half a lean, which at full run becomes 0.335; standing
    // still gives none.
    const float lean = std::clamp(turnRate / FULL_LEAN_TURN_RATE, -1.0f, 1.0f) * m_forwardAmount;
    m_animator->SetFloat(LEAN, lean, DAMP_TIME, deltaTime);
}

void PimletAnimator::StopEmotingAnimation() {
    if (const EmoteData* emote = m_pimlet->Character().EmoteDataUsed)
        m_animator->SetBool(emote->AnimationParameter, false);
    // These are cleared even when no emote data is set, as the fallback flag belongs to no
    // catalogue entry.
    for (const AnimatorParameterId flag : ALWAYS_CLEARED) m_animator->SetBool(flag, false);
}

void PimletAnimator::OnEmotePlayVoice() {
    const EmoteData* emote = m_pimlet->Character().EmoteDataUsed;
    ChatManager* chat = ChatManager::Instance();
    if (!emote || !chat) return;
    // A bot is run by the server, so its message is sent there directly under the bot's id.
    if (m_pimlet->IsBot()) {
        chat->SendBotEmoteMessage_Server(emote->Index, m_pimlet->ClientId());
    } else {
        chat->RpcServer_SendEmoteMessage(emote->Index);
    }
}

void PimletAnimator::OnEmoteFinished() {
    m_pimlet->Character().StopEmoting();
}

} // namespace pimlet
