// The chat on a phone: a button opens the log for reading, and while the player types, the field and the log dock
// above the soft keyboard. Anywhere else it turns itself off.
#pragma once

#include "chat/mobile/mobile_keyboard_band.h"
#include "engine/base/bounds.h"
#include "engine/scene/component.h"

namespace pimlet {

class ChatHistoryButton;
class InputField;
class UIChatLog;

class UIChatMobile : public Component {
public:
    enum class EState { CLOSED, HISTORY, COMPOSE };

    void Describe(Fields& fields) override;

    EState State() const { return m_state; }
    void OnEditEnded();

    // The bar rests beside the stick, as the scene has it. Where the screen leaves no room for it there, it runs along
    // the bottom instead, under the touch controls, and the log stands above them from `logBottom` up.
    bool IsReady() const;
    void RestBesideStick();
    void RestAlongBottom(float logBottom);
    // Beside the stick, the field and the history button.
    Rect BarBesideStick() const;

    // The HUD keeps its touch controls and shortcuts out of the way meanwhile.
    Signal<bool> ComposingChanged;

private:
    struct Box {
        Vec2 position, size;
    };

    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;

    void SetState(EState state);
    void OnPlayerMessage(const std::string& userName);
    void EnterCompose();
    void ExitCompose();
    void Rest(const Box& input, const Box& panel, const Box& temp);
    void ApplyComposeLayout();
    void ApplyLayout(const Box& input, const Box& panel, bool isComposing);

    Ref<ChatHistoryButton> m_button;
    float m_historyPanelWidth = 720;
    float m_fontScale = 1.35f;
    float m_composeMaxWidth = 1300;
    float m_composeMargin = 10;
    float m_composeFieldSpacing = 6;
    float m_composeMinLogHeight = 120;
    float m_bandFollowSpeed = 18;

    Ref<InputField> m_field;
    Ref<UIChatLog> m_chatLog;
    Box m_besideInput, m_besidePanel, m_besideTemp;
    Box m_restingInput, m_restingPanel;
    float m_titleHeight = 0;

    EState m_state = EState::CLOSED;
    EState m_stateBeforeCompose = EState::CLOSED;
    MobileKeyboardBand::Band m_band;
};

} // namespace pimlet
