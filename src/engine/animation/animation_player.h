// Runs a controller: holds the parameters' values, chooses and blends states, and reports events. It knows nothing of
// the scene; an Animator drives it and moves the parts.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator_controller.h"

namespace pimlet {

struct AnimatorStateInfo {
    std::string_view name;
    double normalizedTime = 0; // plays of the state so far: 2.5 is half-way through the third
    float length = 0;          // seconds
    bool loops = false;
    bool inTransition = false;
};

class AnimationPlayer {
public:
    explicit AnimationPlayer(std::shared_ptr<const AnimatorController> controller);

    const AnimatorController& Controller() const { return *m_controller; }

    float Value(size_t parameter) const { return m_values[parameter]; }
    void SetValue(size_t parameter, float value);

    // Puts every layer at the start of its first state.
    void Rewind();
    // Jumps to a state of the first layer without blending. False when it has none of that name.
    bool Play(std::string_view state, double normalizedTime);
    AnimatorStateInfo CurrentState() const;

    // Returns the names of the events that were passed.
    std::vector<std::string> Advance(float seconds);
    // One pose for each of the controller's part names.
    const std::vector<PartPose>& SamplePose();

private:
    struct Layer {
        size_t state = 0;
        double time = 0;
        bool justEntered = true;
        bool interrupted = false; // its conditions failed, if only between two steps
        float faded = 1;
        std::vector<PartPose> pose;
        std::vector<PartPose> fadeFrom;
    };
    struct Mix {
        const AnimationClip* first;
        const AnimationClip* second;
        float share; // of the second

        float Length() const { return glm::mix(first->length, second->length, share); }
    };

    const AnimatorState& StateOf(size_t layer) const;
    Mix MixOf(const AnimatorState& state) const;
    bool IsMet(const AnimatorState::Condition& condition) const;
    bool StillHolds(const AnimatorState& state) const;
    std::optional<size_t> ChooseNextState(size_t layer) const;
    void Enter(size_t layer, size_t state);
    void SampleLayer(size_t layer);

    std::shared_ptr<const AnimatorController> m_controller;
    std::vector<float> m_values;
    std::vector<Layer> m_layers;
    std::vector<PartPose> m_pose;
    std::vector<PartPose> m_scratch;
};

} // namespace pimlet
