#include "chat/chat_manager.h"

#include "avatar/networked_pimlet.h"
#include "engine/base/process_wide.h"
#include "engine/base/text.h"
#include "engine/canvas/controls/input_field.h"
#include "engine/content/fields.h"
#include "engine/input/input.h"

namespace pimlet {
namespace {

ProcessWide<Ref<ChatManager>> s_instance;
ProcessWide<Signal<const EmoteData&, NetworkedPimlet&>> s_onEmoteLine;

std::optional<std::string> PressedAdminShortcut() {
    if (Input::Pressed(Key::KeypadMultiply)) return "/supersaiyan";
    if (Input::Pressed(Key::KeypadMinus)) return "/supersaiyan noclip";
    if (Input::Pressed(Key::KeypadDivide)) return "/event train";
    for (int digit = 0; digit <= 9; ++digit) {
        if (Input::Pressed(KeypadKey(digit))) return fmt::format("/tpplace {}", digit);
    }
    return std::nullopt;
}

} // namespace

ChatManager* ChatManager::Instance() {
    return s_instance->Get();
}

Signal<const EmoteData&, NetworkedPimlet&>& ChatManager::OnEmoteLine() {
    return *s_onEmoteLine;
}

bool ChatManager::IsTypingInTextField() {
    return InputField::Focused() != nullptr;
}

void ChatManager::Describe(Fields& fields) {
    fields("maxSqDistanceBump", m_maxSqDistanceBump)("maxSqDistanceChatLog", m_maxSqDistanceChatLog);
    fields("maxSqDistanceJoinLeave", m_maxSqDistanceJoinLeave);
    fields("maxPlayerCountJoinLeaveMessages", m_maxPlayerCountJoinLeaveMessages);
    fields("messageDisplayMinDuration", m_messageDisplayMinDuration);
    fields("messageDisplayDurationPerCharacter", m_messageDisplayDurationPerCharacter);
}

float ChatManager::GetMessageDisplayDuration(std::string_view message) const {
    return std::max(m_messageDisplayMinDuration, m_messageDisplayDurationPerCharacter * Utf16Length(message));
}

bool ChatManager::IsPlayerCountLowForJoinLeaveMessages() const {
    return NetworkedPimlet::HumanPlayerCount() < m_maxPlayerCountJoinLeaveMessages;
}

void ChatManager::OnCreate() {
    *s_instance = this;
}

void ChatManager::OnUpdate() {
    if (!m_isLocalPlayerAdmin || IsTypingInTextField()) return;
    if (const auto line = PressedAdminShortcut()) RpcServer_SendMessage(*line);
}

} // namespace pimlet
