// Turns an avatar's movement into its animator's parameters, and acts on the two events of an emote's clip. Only the
// side that controls the avatar does either; the others get the parameters over the network.
#pragma once

#include "engine/scene/component.h"

namespace pimlet {

class Animator;
class NetworkedPimlet;

class PimletAnimator : public Component {
public:
    // "Forward" at full running speed. From there to 1 is the step up to a sprint.
    static constexpr float RunForward = 0.67f;
    // The flag that plays for an emote which the catalogue lacks.
    static constexpr std::string_view FALLBACK_EMOTE = "Emote1";

    static float ForwardAmountAt(float speed, float runSpeed, float sprintSpeed);

    void SetPimlet(NetworkedPimlet* pimlet);

    // On a copy that another machine controls, this is the "Forward" that came from there.
    float ForwardAmount() const;

    // Runs by itself on the owner. A bot's brain calls it on the server.
    void UpdateParameters(float deltaTime);
    void StopEmotingAnimation();

private:
    void OnCreate() override;
    void OnUpdate() override;

    void UpdateJump(float deltaTime);
    void UpdateLean(float deltaTime);
    void OnEmotePlayVoice();
    void OnEmoteFinished();

    Ref<NetworkedPimlet> m_pimlet;
    Ref<Animator> m_animator;
    float m_forwardAmount = 0;
    float m_lastYaw = 0;
};

} // namespace pimlet
