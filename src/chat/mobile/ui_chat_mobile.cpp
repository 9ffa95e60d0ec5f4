/*
 * Moves one text field and one log panel between a resting layout and a compose layout, driven by
 * a state. The history button switches between closed and history; focus on the field leads from
 * either into compose, and the end of editing leads back to where it came from. While composing,
 * OnUpdate eases a band towards the one MobileKeyboardBand reports and fits field and log into it.
 * OnStart fills in the field, the log and the boxes taken from the scene, so callers must wait for
 * IsReady before they choose a resting place.
 */
#include "chat/mobile/ui_chat_mobile.h"

#include "avatar/networked_pimlet.h"
#include "chat/mobile/chat_history_button.h"
#include "chat/ui_chat_input_field.h"
#include "chat/ui_chat_log.h"
#include "core/game_manager.h"
#include "core/mobile_manager.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/controls/input_field.h"
#include "engine/canvas/controls/scroll_view.h"
#include "engine/content/fields.h"

namespace pimlet {

void UIChatMobile::Describe(Fields& fields) {
    fields.Required("button", m_button)("historyPanelWidth", m_historyPanelWidth)("fontScale", m_fontScale);
    fields("composeMaxWidth", m_composeMaxWidth)("composeMargin", m_composeMargin);
    fields("composeFieldSpacing", m_composeFieldSpacing)("composeMinLogHeight", m_composeMinLogHeight);
    fields("bandFollowSpeed", m_bandFollowSpeed);
}

// UIChatInputField calls this as it closes. In the history state nothing happens, so a log opened
// for reading stays up.
void UIChatMobile::OnEditEnded() {
    if (m_state == EState::CLOSED) m_chatLog->FadeOut();
    if (m_state == EState::COMPOSE) ExitCompose();
}

void UIChatMobile::OnStart() {
    if (!MobileManager::IsMobilePlatform()) return SetEnabled(false);

    const UIChatInputField& input = *Object().Get<UIChatInputField>();
    m_field = &input.GetInputField();
    m_chatLog = &input.ChatLog();

    const Widget &field = m_field->GetWidget(), &panel = m_chatLog->Panel(), &temp = m_chatLog->TempPanel();
    // The scene's own placement has to be read before the first ApplyLayout, which moves these
    // same widgets.
    m_besideInput = m_restingInput = {field.position, field.size};
    m_besidePanel = m_restingPanel = {panel.position, {std::max(panel.size.x, m_historyPanelWidth), panel.size.y}};
    m_besideTemp = {temp.position, temp.size};
    // What the panel has beyond its scroll view is the title's height. ApplyLayout later
    // overwrites both sizes, so it is worked out once, here.
    m_titleHeight = panel.size.y - m_chatLog->GetScrollView().GetWidget().size.y;

    ApplyLayout(m_restingInput, m_restingPanel, false);
    m_chatLog->SetFontScale(m_fontScale);
    SetState(EState::CLOSED);

    m_button->Clicked.Connect(this,
                              [this] { SetState(m_state == EState::HISTORY ? EState::CLOSED : EState::HISTORY); });
    m_chatLog->PlayerMessageAdded.Connect(this, &UIChatMobile::OnPlayerMessage);
}

bool UIChatMobile::IsReady() const {
    return static_cast<bool>(m_field);
}

void UIChatMobile::RestBesideStick() {
    Rest(m_besideInput, m_besidePanel, m_besideTemp);
}

// As far from the screen's left and bottom edges as the bar is from the bottom beside the stick, and the panels as far
// to the left of the bar as they are there.
void UIChatMobile::RestAlongBottom(float logBottom) {
    const float margin = m_besideInput.position.y, screenWidth = Canvas::OverlaySize().x;
    // The button and its spacing come off the width too, so that the bar and button together end
    // one margin short of the right edge.
    const float barWidth = screenWidth - 2 * margin - m_button->WidthBeside(m_besideInput.size.y);
    const auto above = [&](const Box& beside) {
        return Box{{margin + beside.position.x - m_besideInput.position.x, logBottom},
                   {std::min(beside.size.x, screenWidth - 2 * margin), beside.size.y}};
    };
    Rest({{margin, margin}, {barWidth, m_besideInput.size.y}}, above(m_besidePanel), above(m_besideTemp));
}

Rect UIChatMobile::BarBesideStick() const {
    const Vec2 end = m_besideInput.position + m_besideInput.size;
    return {m_besideInput.position, end + Vec2(m_button->WidthBeside(m_besideInput.size.y), 0)};
}

void UIChatMobile::Rest(const Box& input, const Box& panel, const Box& temp) {
    m_restingInput = input;
    m_restingPanel = panel;
    m_chatLog->TempPanel().Place(Align::BottomLeft, temp.position, temp.size);
    // While composing, the new boxes are only stored; ExitCompose applies them.
    if (m_state != EState::COMPOSE) ApplyLayout(m_restingInput, m_restingPanel, false);
}

void UIChatMobile::OnUpdate() {
    if (m_state != EState::COMPOSE && m_field->IsFocused()) EnterCompose();
    if (m_state != EState::COMPOSE) return;

    const MobileKeyboardBand::Band free = MobileKeyboardBand::Get(true);
    // The exponential makes the speed independent of the frame rate. At a speed of 18, a frame of
    // 1/60 s covers about 26% of the way left and one of 1/30 s about 45%, the same as two short
    // ones.
    const float share = 1 - std::exp(-m_bandFollowSpeed * Clock::UnscaledDeltaTime());
    m_band = {Lerp(m_band.bottom, free.bottom, share), Lerp(m_band.top, free.top, share)};
    ApplyComposeLayout();
}

void UIChatMobile::OnDisable() {
    // There is no log before OnStart has set things up, or where it turned the component off on
    // another platform.
    if (!m_chatLog) return;
    // Leaving compose first tells the listeners and restores the resting layout. It may bring back
    // the history state, which the next line then closes.
    if (m_state == EState::COMPOSE) ExitCompose();
    SetState(EState::CLOSED);
}

void UIChatMobile::SetState(EState state) {
    m_state = state;
    m_button->Object().SetActive(state != EState::COMPOSE);
    m_button->SetLit(state == EState::HISTORY);
    if (state == EState::CLOSED) return m_chatLog->FadeOut();

    // TryFadeIn refreshes the layout itself when it shows the log, so this covers a log that was
    // already up.
    if (!m_chatLog->TryFadeIn()) m_chatLog->RefreshLayout(true);
    m_button->SetUnread(false);
}

void UIChatMobile::OnPlayerMessage(const std::string& userName) {
    const NetworkedPimlet* own = GameManager::LocalPimlet();
    // The player's own lines do not count as unread. Without a local Pimlet no line can be told to
    // be their own.
    if (m_state == EState::CLOSED && !(own && own->UserName() == userName)) m_button->SetUnread(true);
}

void UIChatMobile::EnterCompose() {
    m_stateBeforeCompose = m_state;
    // Starts from the whole screen, so the field glides up from the bottom edge and not from where
    // the last keyboard left it.
    m_band = {};
    SetState(EState::COMPOSE);
    ComposingChanged(true);
}

void UIChatMobile::ExitCompose() {
    ComposingChanged(false);
    ApplyLayout(m_restingInput, m_restingPanel, false);
    SetState(m_stateBeforeCompose);
}

void UIChatMobile::ApplyComposeLayout() {
    const Vec2 screen = Canvas::OverlaySize();
    // On a screen 2400 wide with the bar resting at x 100, 2200 would fit; the limit of 1300 wins,
    // and the field starts at x 550.
    const float width = std::min(screen.x - 2 * m_restingInput.position.x, m_composeMaxWidth);
    const Box input{{(screen.x - width) / 2, screen.y * m_band.bottom + m_composeMargin},
                    {width, m_restingInput.size.y}};

    const Vec2 logPosition = input.position + Vec2(0, input.size.y + m_composeFieldSpacing);
    const float room = screen.y * m_band.top - m_composeMargin - logPosition.y;
    // On a screen 1080 high with a band from 0.4 to 1, a field 60 high and the default spacings,
    // the field sits at y 442, the log at 508, and 562 is left. The log takes its resting height
    // up to that, but never less than the minimum.
    const float logHeight = std::max(m_composeMinLogHeight, std::min(room, m_restingPanel.size.y));
    ApplyLayout(input, {logPosition, {width, logHeight}}, true);
}

void UIChatMobile::ApplyLayout(const Box& input, const Box& panel, bool isComposing) {
    m_field->GetWidget().Place(Align::BottomLeft, input.position, input.size);
    if (!isComposing) m_button->PlaceBeside(m_field->GetWidget());
    SceneObject& log = m_chatLog->Panel().Place(Align::BottomLeft, panel.position, panel.size).Object();
    log.FindChild("Title")->SetActive(!isComposing);
    // Touches pass through the log while the player types.
    log.Get<CanvasGroup>()->blocksPointer = !isComposing;
    // The hidden title's room goes to the lines.
    m_chatLog->GetScrollView().GetWidget().size.y = panel.size.y - (isComposing ? 0 : m_titleHeight);
    m_chatLog->RefreshLayout(true);
}

} // namespace pimlet
