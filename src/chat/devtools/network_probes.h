// Components for test scenes that each try one road of the networking framework.
#pragma once

#include "engine/net/net_component.h"
#include "engine/net/synced_timer.h"

namespace pimlet {

class Animator;
class CharacterMover;
class InputField;
class Label;

// Broadcasts what is typed, and lists what the server broadcasts back.
class EchoCanvas : public NetComponent {
public:
    void Describe(Fields& fields) override;

private:
    void OnCreate() override;
    void OnStartClient() override;
    void OnStopClient() override;
    void Send(const std::string& text);

    Ref<Label> m_text;
    Ref<InputField> m_input;
};

// Answers an EchoCanvas.
class ServerBroadcaster : public NetComponent {
    void OnStartServer() override;
    void OnStopServer() override;
};

// Moves its object by the plain axes, for the owner only.
class PlayerDebug : public NetComponent {
public:
    void Describe(Fields& fields) override;

private:
    void OnFixedUpdate() override;

    Ref<CharacterMover> m_characterController;
    Ref<Animator> m_animator;
    float m_speed = 5;
};

// Shows a synced countdown, which a button on the same object starts.
class SyncTimerTest : public NetComponent {
public:
    void Describe(Fields& fields) override;
    void StartTimer();

private:
    void OnCreate() override;
    void OnUpdate() override;

    SyncedTimer m_timer{this, 0};
    Ref<Label> m_timerText;
};

} // namespace pimlet
