// The chat's text field. It opens the chat, runs the player's own commands, sends everything else to the server, and
// closes the chat when editing ends.
#pragma once

#include <string>
#include <string_view>

#include "chat/commands/command_history.h"
#include "engine/scene/component.h"

namespace pimlet {

class InputField;
class UIChatLog;
class UIChatMobile;

class UIChatInputField : public Component {
public:
    // Null until the HUD has been shown.
    static UIChatInputField* Instance();

    void Describe(Fields& fields) override;

    // Whether the player is typing into the chat.
    bool IsFocused() const;

    // As if the player had typed the text and pressed Enter.
    void Submit(std::string_view text);

    InputField& GetInputField() const;
    UIChatLog& ChatLog() const;

private:
    void OnCreate() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnDisable() override;

    void Open();
    void Close();
    void OnEditingEnded();
    bool IsPointerPressedOnChat() const;
    void RecallCommand(int step);

    Ref<InputField> m_inputField;
    Ref<UIChatLog> m_chatLog;
    Ref<SceneObject> m_hint;
    Ref<UIChatMobile> m_mobileChat;
    CommandHistory m_history;
    bool m_isOpen = false;
};

} // namespace pimlet
