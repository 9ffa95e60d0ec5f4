// The authored half of an animator: its parameters, clips and layers of states (see docs/animation.md). One controller
// is shared by all animators that name it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/clip.h"

namespace pimlet {

class Node;

// A parameter's name, hashed. Make it a constant where it is used every frame.
class AnimatorParameterId {
public:
    constexpr AnimatorParameterId(std::string_view name) {
        for (const char letter : name) m_hash = (m_hash ^ static_cast<unsigned char>(letter)) * 16777619u;
    }
    constexpr AnimatorParameterId(const char* name) : AnimatorParameterId(std::string_view(name)) {}
    AnimatorParameterId(const std::string& name) : AnimatorParameterId(std::string_view(name)) {}

    constexpr bool operator==(const AnimatorParameterId&) const = default;

private:
    uint32_t m_hash = 2166136261u;
};

struct AnimatorParameter {
    enum class Type { Float, Bool, Trigger };

    std::string name;
    AnimatorParameterId id;
    Type type;
    float initial = 0; // bools and triggers are 0 or 1
};

struct AnimatorState {
    struct Condition {
        size_t parameter;
        bool above; // the parameter must be above the threshold, or else below it
        float threshold;
    };
    struct BlendPoint {
        float at;
        size_t clip;
    };

    std::string name;
    std::vector<BlendPoint> clips;        // in rising order; the two round the parameter's value play in step
    std::optional<size_t> blendParameter; // none for a single clip
    std::vector<Condition> when;
    std::vector<size_t> from; // the states that `when` may interrupt; empty for any
    std::optional<size_t> then;
    float fade = 0.15f; // seconds to blend in
};

// The first state is where the layer starts and returns to. A layer's motion is added to those before it.
struct AnimatorLayer {
    std::vector<AnimatorState> states;
};

struct AnimatorController {
    std::vector<AnimatorParameter> parameters;
    std::vector<std::string> partNames;
    std::vector<AnimationClip> clips;
    std::vector<AnimatorLayer> layers;

    // From a controller written in place, or the name of a file in content/animations/. Each is read once.
    static std::shared_ptr<const AnimatorController> Read(const Node& node);

    std::optional<size_t> FindParameter(AnimatorParameterId id) const;
    const AnimationClip* FindClip(std::string_view name) const;
};

} // namespace pimlet
