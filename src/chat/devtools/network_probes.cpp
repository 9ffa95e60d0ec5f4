/*
 * The first two components form a loop: a typed line goes to the server as a ChatMsg, comes back
 * to all clients with the sender's id in front, and is appended to each canvas. The sender too
 * sees its line only after that round trip. The other two stand alone: one drives a character from
 * its owner's input, the other shows a synced countdown.
 */
#include "chat/devtools/network_probes.h"

#include "core/messages/connection_messages.h"
#include "engine/animation/animator.h"
#include "engine/base/text.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/controls/input_field.h"
#include "engine/canvas/label.h"
#include "engine/content/fields.h"
#include "engine/input/input.h"
#include "engine/net/net_client.h"
#include "engine/net/net_server.h"
#include "engine/net/network_manager.h"
#include "engine/physics/character/character_mover.h"

namespace pimlet {
namespace {

constexpr float TIMER_SECONDS = 30;

} // namespace

void EchoCanvas::Describe(Fields& fields) {
    fields.Required("text", m_text).Required("input", m_input);
}

void EchoCanvas::OnCreate() {
    m_text->SetText("");
    m_input->EditingEnded.Connect(this, &EchoCanvas::Send);
}

void EchoCanvas::OnStartClient() {
    Network().Client().RegisterBroadcast<ChatMsg>(
        this, [this](const ChatMsg& message) { m_text->SetText(m_text->Text() + message.Text + "\n"); });
}

// The handler captures this object, so it is taken out when the client stops.
void EchoCanvas::OnStopClient() {
    Network().Client().UnregisterBroadcast<ChatMsg>(this);
}

void EchoCanvas::Send(const std::string& text) {
    // Returns before the field is cleared, so text that was not sent stays in it.
    if (!IsClient() || IsBlank(text)) return;
    Network().Client().Broadcast(ChatMsg{text});
    m_input->SetText("");
}

void ServerBroadcaster::OnStartServer() {
    Network().Server().RegisterBroadcast<ChatMsg>(this, [this](Connection& sender, const ChatMsg& message) {
        Log::Info("Client {} sent msg: {}", sender.ClientId(), message.Text);
        // The text "hi" from client 3 goes out as "3: hi".
        Network().Server().BroadcastToAll(ChatMsg{fmt::format("{}: {}", sender.ClientId(), message.Text)});
    });
}

void ServerBroadcaster::OnStopServer() {
    Network().Server().UnregisterBroadcast<ChatMsg>(this);
}

void PlayerDebug::Describe(Fields& fields) {
    fields.Required("characterController", m_characterController).Required("animator", m_animator)("speed", m_speed);
}

void PlayerDebug::OnFixedUpdate() {
    if (!IsOwner()) return;
    const Vec2 move = Input::Axis2D("Horizontal", "Vertical");
    m_characterController->SetVelocity(Vec3(move.x, 0, move.y) * m_speed);
    m_characterController->Move(Clock::DeltaTime());
    // Compares with exact zero, so the slightest input counts as running.
    m_animator->SetBool("Running", move != Vec2{});
}

void SyncTimerTest::Describe(Fields& fields) {
    fields.Required("timerText", m_timerText);
}

void SyncTimerTest::StartTimer() {
    if (RequireServer()) m_timer.Start(TIMER_SECONDS);
}

void SyncTimerTest::OnCreate() {
    // The button is optional. Without one, StartTimer can still be called from elsewhere.
    if (Button* button = Object().Get<Button>()) button->Clicked.Connect(this, &SyncTimerTest::StartTimer);
}

void SyncTimerTest::OnUpdate() {
    // Each frame, so that the log shows the frames between two readings.
    Log::Info("test");
    if (!IsSpawned()) return;
    m_timer.Update(Clock::DeltaTime());
    // A client takes half the round trip off its reading, to allow for the way from the server.
    // The division by 2000 halves and turns milliseconds into seconds: 120 ms gives 0.06 s.
    const float delay = IsServer() ? 0 : Network().Time().RoundTripTime() / 2000.0f;
    // The subtraction can pass zero near the end, which the lower bound hides.
    m_timerText->SetText(fmt::format("{:.2f}", std::max(0.0f, m_timer.Remaining() - delay)));
}

} // namespace pimlet
