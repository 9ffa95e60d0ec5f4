// Plays a controller's clips on the objects under it (see docs/animation.md). It steps after every OnUpdate and before
// any OnLateUpdate, and sends its events on a dedicated server too.
#pragma once

#include <optional>

#include "engine/animation/animation_player.h"
#include "engine/base/signal.h"
#include "engine/scene/component.h"

namespace pimlet {

class Animator : public Component {
public:
    void Describe(Fields& fields) override;

    // Null without one. Its address tells controllers apart.
    const AnimatorController* Controller() const { return m_player ? &m_player->Controller() : nullptr; }
    void SetController(std::shared_ptr<const AnimatorController> controller);

    // A parameter that the controller lacks reads as 0 or false, and is not set.
    float GetFloat(AnimatorParameterId id) const;
    bool GetBool(AnimatorParameterId id) const { return GetFloat(id) != 0; }
    void SetFloat(AnimatorParameterId id, float value);
    // Eases towards the value, most of the way in about dampTime.
    void SetFloat(AnimatorParameterId id, float value, float dampTime, float deltaTime);
    void SetBool(AnimatorParameterId id, bool value) { SetFloat(id, value ? 1 : 0); }
    void SetTrigger(AnimatorParameterId id);

    // Of the first layer. Play jumps there without blending.
    void Play(std::string_view state, double normalizedTime = 0);
    AnimatorStateInfo CurrentState() const;

    float Speed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }

    // While culled, states and events go on but the parts are left where they are.
    bool IsCulled() const { return m_culled; }
    void SetCulled(bool culled) { m_culled = culled; }

    // One step by hand, also while disabled. A step of zero just poses the parts.
    void Advance(float seconds);
    // Moves the parts to the current pose, also while culled.
    void PoseParts();

    // The object of that name under the animator, or null.
    SceneObject* FindBone(std::string_view name) const { return Object().FindDescendant(name); }

    // For the frame loop.
    static void AdvanceAll();

    // A clip's event, by name.
    Signal<std::string_view> Event;
    Signal<AnimatorParameterId> TriggerSet;

private:
    struct Part {
        Ref<SceneObject> object;
        PartPose rest;
    };

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    void BindParts();

    std::optional<AnimationPlayer> m_player;
    std::vector<Part> m_parts;
    std::vector<std::string> m_flags; // bools that start out set
    float m_speed = 1;
    bool m_unscaled = false;
    bool m_randomStart = false;
    bool m_culled = false;
};

} // namespace pimlet
