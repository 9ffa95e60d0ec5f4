/*
 * Follows a player's absence from the owner's input to the bubbles that others see. The owner's
 * update notices input or its lack and tells the server, which writes the avatar's synced away
 * flag and message. On other clients a changed message puts the avatar into a shared set, and the
 * update of each client's own avatar goes through that set, showing or hiding bubbles by distance.
 * The owner's own bubble works from a local copy of the message instead.
 */
#include "avatar/presence/pimlet_afk.h"

#include <set>

#include "avatar/look/pimlet_skin.h"
#include "avatar/movement/networked_third_person_character.h"
#include "avatar/networked_pimlet.h"
#include "chat/ui_chat_bubble.h"
#include "engine/base/process_wide.h"
#include "engine/input/input.h"

namespace pimlet {
namespace {

// Compared with a squared length, so the stick counts as moved beyond a deflection of 0.1.
constexpr float STICK_AT_REST_SQ = 0.01f;
constexpr Key EMOTE_KEYS[] = {Key::Digit1, Key::Digit2, Key::Digit3, Key::Digit4, Key::Digit5, Key::Digit6};

// The other players who are away and left a message.
ProcessWide<std::set<Ref<NetworkedPimlet>>> s_afkWithMessage;

bool HasPlayerInput() {
    return LengthSq(Input::Axis2D("Horizontal", "Vertical")) > STICK_AT_REST_SQ || Input::Pressed("Jump") ||
           Input::Pressed("Emote") || Input::Pressed("Crouch") ||
           std::ranges::any_of(EMOTE_KEYS, [](Key key) { return Input::Pressed(key); });
}

} // namespace

// Trims before cutting, so that blanks in front do not use up the limit of 100 UTF-16 units. A
// message of blanks alone becomes empty, which means no message.
std::string PimletAfk::SanitizeAfkMessage(std::string_view message) {
    return TruncateUtf16(Trim(message), AFK_MESSAGE_MAX_LENGTH);
}

// Connects to the avatar's m_afkMessage, so NetworkedPimlet must declare that value before its
// PimletAfk. The owner is left out because UpdateOwnAfkBubble looks after its bubble.
PimletAfk::PimletAfk(NetworkedPimlet& pimlet)
    : m_pimlet(pimlet), RpcServer_SetAfk(&pimlet, 10, From::Owner, this, &PimletAfk::OnAfkRequested) {
    pimlet.m_afkMessage.Changed.Connect(&pimlet, [this](const std::string&, const std::string& message, NetSide side) {
        if (side == NetSide::Client && !m_pimlet.IsOwner()) OnAfkMessageChanged(message);
    });
}

void PimletAfk::StartAsOwner() {
    m_afkRequested = false;
    m_ownAfkMessage.clear();
    // Counts from now: left at 0, with the clock at 400, the first update would find more than 300
    // seconds of idleness.
    m_lastActivityTime = Clock::Time();
}

// UpdateAfk comes first, so that input clears the own message before the next step could show it.
void PimletAfk::UpdateAsOwner() {
    UpdateAfk();
    UpdateOwnAfkBubble();
    UpdateAfkBubbles();
}

void PimletAfk::Disable() {
    s_afkWithMessage->erase(&m_pimlet);
    HideAfkBubble();
}

void PimletAfk::NotifyActivity() {
    m_lastActivityTime = Clock::Time();
    SetAfk(false);
}

std::string PimletAfk::GoAfk(std::string_view message) {
    if (!m_pimlet.RequireClient()) return {};
    // Does not go through SetAfk, which returns early for a player who is already away: a new
    // message must still be sent then.
    m_afkRequested = true;
    m_lastActivityTime = Clock::Time();
    m_ownAfkMessage = SanitizeAfkMessage(message);
    HideAfkBubble(); // or it would keep showing an earlier message
    RpcServer_SetAfk(true, m_ownAfkMessage);
    return m_ownAfkMessage;
}

void PimletAfk::UpdateAfk() {
    const bool isEmoting = m_pimlet.Character().IsEmoting();
    // Only the start of an emote counts as activity. One that goes on and on does not keep the
    // player from being away.
    const bool startedEmoting = isEmoting && !m_wasEmoting;
    m_wasEmoting = isEmoting;
    if (startedEmoting || HasPlayerInput()) {
        NotifyActivity();
    } else if (Clock::Time() - m_lastActivityTime > AFK_DELAY) {
        SetAfk(true);
    }
}

void PimletAfk::SetAfk(bool isAfk) {
    // This runs every frame, but the server is told only of a change.
    if (isAfk == m_afkRequested) return;
    m_afkRequested = isAfk;
    if (!isAfk) {
        m_ownAfkMessage.clear();
        HideAfkBubble();
    }
    // Going away through idleness carries no message, so it shows no bubble.
    RpcServer_SetAfk(isAfk, "");
}

void PimletAfk::OnAfkRequested(bool isAfk, const std::string& message) {
    m_pimlet.m_isAfk = isAfk;
    // Runs on the server, which sanitises the text again instead of relying on the owner, and
    // clears it on return.
    m_pimlet.m_afkMessage = isAfk ? SanitizeAfkMessage(message) : "";
}

void PimletAfk::OnAfkMessageChanged(const std::string& message) {
    if (message.empty()) return Disable();
    s_afkWithMessage->emplace(&m_pimlet);
    // A bubble that already shows must change here, as UpdateAfkBubbles sets the text only of
    // hidden ones.
    if (m_afkBubbleShown) ShowAfkBubble(message);
}

void PimletAfk::UpdateOwnAfkBubble() {
    if (m_ownAfkMessage.empty()) return;
    // Bots are in this registry too, so a bot close by also brings up the bubble.
    const bool isAnyoneNear = std::ranges::any_of(NetworkedPimlet::ClientIdToPimlets(), [this](const auto& entry) {
        return entry.second && entry.second.Get() != &m_pimlet && IsWithinBubbleRange(*entry.second);
    });
    if (!isAnyoneNear) return HideAfkBubble();
    if (!m_afkBubbleShown) ShowAfkBubble(m_ownAfkMessage);
}

void PimletAfk::UpdateAfkBubbles() {
    for (const Ref<NetworkedPimlet>& away : *s_afkWithMessage) {
        if (!away) continue;
        PimletAfk& afk = away->m_afk;
        if (!afk.IsWithinBubbleRange(m_pimlet)) {
            afk.HideAfkBubble();
        } else if (!afk.m_afkBubbleShown) {
            afk.ShowAfkBubble(away->AfkMessage());
        }
    }
}

// The range is wider once the bubble shows, so that it does not flicker for someone at its edge.
bool PimletAfk::IsWithinBubbleRange(const NetworkedPimlet& other) const {
    // At a distance of 3.2 a bubble that shows stays, while a hidden one stays hidden until 3.0 is
    // passed.
    const float range = m_afkBubbleShown ? AFK_BUBBLE_STOP_DISTANCE : AFK_BUBBLE_START_DISTANCE;
    return DistanceSq(m_pimlet.Object().Position(), other.Object().Position()) < range * range;
}

void PimletAfk::ShowAfkBubble(const std::string& message) {
    // Set even if the skin has no bubble, so the callers do not try again every frame.
    m_afkBubbleShown = true;
    if (UIChatBubble* bubble = m_pimlet.Skin().ChatBubble())
        m_afkShowing = bubble->SetText(message, UIChatBubble::UNTIL_HIDDEN);
}

// A chat line may have taken the bubble over meanwhile: that one stays.
void PimletAfk::HideAfkBubble() {
    // Clears the flag as it reads it, so a repeated call does nothing and the narrower range
    // applies again.
    if (!std::exchange(m_afkBubbleShown, false)) return;
    if (UIChatBubble* bubble = m_pimlet.Skin().ChatBubble()) bubble->HideShowing(m_afkShowing);
}

} // namespace pimlet
