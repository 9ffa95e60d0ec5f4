// A door that takes the local avatar elsewhere behind a short black-out. Its forward points out of the door, at whoever
// walks up to it. Only one such journey runs at a time, and elevators share that rule.
#pragma once

#include "avatar/world/interaction/interactable.h"
#include "engine/audio/sound_event.h"
#include "engine/physics/contact_listener.h"
#include "engine/scene/component.h"
#include "engine/scene/tween.h"

namespace pimlet {

class NetworkedPimlet;
class Renderer;

class DoorMarker : public Component, public IInteractable, public ContactListener {
public:
    enum class EnterMode { WalkIn, Interact, Scripted };

    struct TimedSound {
        SoundEvent Sound;
        float Delay = 0;

        void Describe(Fields& fields);
    };

    static bool CanStartTransition();
    // For a journey that is no door's. It locks the controls until it ends.
    static bool TryBeginOtherTransition();
    static void EndOtherTransition(float cooldown);

    void Describe(Fields& fields) override;

    bool CanEnter() const { return CanStartTransition() && Destination(); }
    // The screen stays black until `isReady` holds, or for `timeout` seconds, after which `onTimeout` is called.
    bool TryEnterTo(NetworkedPimlet* pimlet, SceneObject* destination, std::function<bool()> isReady = {},
                    float timeout = 0, std::function<void()> onTimeout = {});

    // Where those arrive whose door leads to this one.
    SceneObject& ArrivalPoint() const { return m_arrivalPoint ? *m_arrivalPoint : Object(); }

    bool CanInteract() const override { return m_enterMode == EnterMode::Interact && CanEnter(); }
    void Interact() override;
    std::string InteractionPrompt() const override;
    SceneObject* PromptAnchor() const override { return m_promptAnchor ? m_promptAnchor.Get() : &Object(); }

private:
    void OnCreate() override;
    void OnTriggerEnter(Collider& other) override;

    SceneObject* Destination() const;
    void PlayEffects();
    void SetFlash(float intensity);

    Ref<DoorMarker> m_target;
    Ref<SceneObject> m_customDestination;
    Ref<SceneObject> m_arrivalPoint;
    EnterMode m_enterMode = EnterMode::WalkIn;
    std::string m_interactionPromptKey = "prompt.enter";
    std::string m_interactionPrompt = "<sprite name=E>Enter";
    Ref<SceneObject> m_promptAnchor;
    SoundEvent m_enterSound;
    std::vector<TimedSound> m_transitionSounds;
    float m_walkInSpeed = 0.45f;
    bool m_cameraInFront = false;
    float m_fadeOutDuration = 0.4f;
    float m_holdDuration = 0.25f;
    float m_fadeInDuration = 0.45f;
    float m_arrivalCooldown = 1;
    std::vector<Ref<Renderer>> m_flashRenderers;
    float m_flashDuration = 0.6f;
    Tween m_flash;
};

} // namespace pimlet
