// Turns the local player's input into wishes for the avatar's character. It is on every avatar, and acts only on the
// one that this client owns. GameManager disables it to lock the controls.
#pragma once

#include "engine/net/net_component.h"

namespace pimlet {

class NetworkedThirdPersonCharacter;

class PlayerController : public NetComponent {
public:
    static constexpr const char* INTERACT_ACTION = "Interact";

    void Describe(Fields& fields) override;

private:
    struct InputData {
        Vec3 moveDirection;
        bool jump = false;
        bool crouch = false;
        bool sprint = false;
        float sprintAmount = 0;
        int32_t selectedEmote = 0;
    };

    void OnCreate() override;
    void OnDisable() override;
    void OnStartClient() override;
    void OnStopClient() override;
    void OnUpdate() override;

    void LetGo();
    void SelectEmote();
    InputData Read();
    void ApplyAnalog(InputData& input, float tilt) const;
    void HandlePropAnchor(InputData& input);
    void Apply(const InputData& input);
    void StartEmote(int32_t number);

    float m_analogDeadZone = 0.1f;
    float m_analogRunTilt = 0.75f;

    Ref<NetworkedThirdPersonCharacter> m_character;
    // A press that closed a menu or released the anchor has done its work, and counts again only once it is let go.
    bool m_jumpHeldFromMenu = false;
    bool m_crouchHeldFromMenu = false;
    bool m_jumpHeldFromAnchor = false;
};

} // namespace pimlet
