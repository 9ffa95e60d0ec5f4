/*
 * Keeps the chat's open flag in step with the text field's focus. OnUpdate notices a focus,
 * whoever gave it, and calls Open; while open, OnLateUpdate wins back a lost focus, recalls old
 * commands and closes when gameplay input is blocked. Submit takes lines from the field's signal
 * as well as from direct calls. Close restores the hint and gives up the cursor lock, then fades
 * the log or leaves that choice to an active phone layout.
 */
#include "chat/ui_chat_input_field.h"

#include "avatar/networked_pimlet.h"
#include "chat/chat_manager.h"
#include "chat/commands/player_chat_commands.h"
#include "chat/mobile/ui_chat_mobile.h"
#include "chat/ui_chat_log.h"
#include "core/game_manager.h"
#include "engine/audio/audio.h"
#include "engine/base/process_wide.h"
#include "engine/canvas/controls/input_field.h"
#include "engine/canvas/events/canvas_events.h"
#include "engine/content/fields.h"
#include "engine/input/input.h"
#include "ui/ui_manager.h"

namespace pimlet {
namespace {

ProcessWide<Ref<UIChatInputField>> s_instance;

} // namespace

UIChatInputField* UIChatInputField::Instance() {
    return s_instance->Get();
}

void UIChatInputField::Describe(Fields& fields) {
    fields.Required("inputField", m_inputField).Required("chatLog", m_chatLog).Required("hint", m_hint);
}

bool UIChatInputField::IsFocused() const {
    return m_inputField->IsFocused();
}

void UIChatInputField::Submit(std::string_view text) {
    const std::string line = ChatManager::SanitizeMessage(text);
    // A line with nothing left after cleaning makes no sound and does not count as activity.
    if (line.empty()) return;
    if (NetworkedPimlet* pimlet = GameManager::LocalPimlet()) pimlet->NotifyActivity();
    // Remembered before it is handled, so a command that TryHandle turns down can be recalled and
    // corrected too. Such a line goes on to the server.
    if (line.starts_with(PlayerChatCommands::PREFIX)) m_history.RememberCommand(line);
    Audio::PlayOneShot("event:/UI/ChatSend");

    if (PlayerChatCommands::TryHandle(line)) return;
    if (ChatManager* chat = ChatManager::Instance()) chat->RpcServer_SendMessage(line);
}

InputField& UIChatInputField::GetInputField() const {
    return *m_inputField;
}

UIChatLog& UIChatInputField::ChatLog() const {
    return *m_chatLog;
}

void UIChatInputField::OnCreate() {
    *s_instance = this;
    m_mobileChat = Object().Get<UIChatMobile>();
    m_inputField->Submitted.Connect(this, &UIChatInputField::Submit);
    m_inputField->EditingEnded.Connect(this, [this](const std::string&) { OnEditingEnded(); });
}

void UIChatInputField::OnUpdate() {
    // Without the test for typing, the key would also open the chat when pressed inside another
    // text field.
    if (Input::Pressed("Chat") && !CanvasEvents::IsTyping() && !UIManager::IsGameplayInputBlocked()) {
        m_inputField->Focus();
    }
    if (IsFocused() && !m_isOpen) Open();
}

void UIChatInputField::OnLateUpdate() {
    if (!m_isOpen) return;
    if (UIManager::IsGameplayInputBlocked()) return Close();
    // While the left button is held the focus is left alone, so a drag on the log can go on.
    if (!IsFocused() && !Input::Held(MouseButton::Left)) m_inputField->Focus();

    // During a composition the arrow keys belong to the input method, which uses them to choose a
    // candidate.
    if (!IsFocused() || !Input::Composition().empty()) return;
    if (Input::Pressed(Key::Up)) {
        RecallCommand(1);
    } else if (Input::Pressed(Key::Down)) {
        RecallCommand(-1);
    }
}

void UIChatInputField::OnDisable() {
    Close();
}

void UIChatInputField::Open() {
    m_isOpen = true;
    m_hint->SetActive(false);
    m_chatLog->TryFadeIn();
    // The lock is registered under this object's address, and Close removes it by the same one.
    if (GameManager::IsInstanced()) GameManager::Instance()->AddCursorLock(false, this);
}

void UIChatInputField::Close() {
    // Clearing the flag first makes a second call return at once, should dropping the selection
    // below end the editing and lead back here.
    if (!std::exchange(m_isOpen, false)) return;
    if (m_inputField->IsSelected()) CanvasEvents::Select(nullptr);
    m_inputField->SetText("");
    m_hint->SetActive(true);
    m_history.StopBrowsing();
    if (GameManager::IsInstanced()) GameManager::Instance()->RemoveCursorLock(this);

    // On a phone the log may be open for reading, so UIChatMobile decides whether it fades.
    if (m_mobileChat && m_mobileChat->IsActiveAndEnabled()) return m_mobileChat->OnEditEnded();
    m_chatLog->FadeOut();
}

// Dragging the log takes the focus away, but only until the button is let go.
void UIChatInputField::OnEditingEnded() {
    if (!IsPointerPressedOnChat()) Close();
}

// False while the log has no visible frame, in which case the end of editing closes the chat.
bool UIChatInputField::IsPointerPressedOnChat() const {
    const Widget* frame = m_chatLog->Frame();
    return frame && Input::Pressed(MouseButton::Left) && frame->ScreenRect().Contains(Input::MousePosition());
}

void UIChatInputField::RecallCommand(int step) {
    const std::optional<std::string> line = m_history.RecallCommand(step, m_inputField->Text());
    // No line to recall leaves what the player has typed as it is.
    if (!line) return;
    m_inputField->SetText(*line);
    m_inputField->MoveCaretToEnd();
}

} // namespace pimlet
