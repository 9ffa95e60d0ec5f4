/*
 * Turns an authored node into a shared, constant controller. Read follows a file name to its node,
 * and keeps one controller per node identity in a process-wide map. Parameters and clips are read
 * before the layers, because states refer to both by index. Hidden parts come last, as they are
 * looked up among the part names that the clips brought in and go by the first layer's states.
 * Names become indices here, so an unknown one fails during reading.
 */
#include "engine/animation/animator_controller.h"

#include <fmt/core.h>

#include <algorithm>
#include <unordered_map>

#include "engine/animation/clip_reader.h"
#include "engine/base/process_wide.h"
#include "engine/content/fields.h"

namespace pimlet {
namespace {

using Type = AnimatorParameter::Type;

ProcessWide<std::unordered_map<const void*, std::shared_ptr<const AnimatorController>>> s_controllers;

// A scalar stands for a list of one, so a lone condition or state name needs no list around it.
// The span points at the given node and copies nothing.
std::span<const Node> OneOrMany(const Node& node) {
    return node.IsScalar() ? std::span(&node, 1) : node.Items();
}

// The text picks the type: "trigger" starts at 0, "true" is a bool that starts at 1, and "0.5" is
// a float that starts there. The words are tested first, as whatever is left must convert to a
// number.
AnimatorParameter ReadParameter(const Node& entry) {
    const std::string name(entry.Key());
    if (entry.Text() == "trigger") return {name, name, Type::Trigger};
    if (entry.Text() == "true" || entry.Text() == "false")
        return {name, name, Type::Bool, entry.As<bool>() ? 1.0f : 0.0f};
    return {name, name, Type::Float, entry.As<float>()};
}

size_t ParameterIndex(const AnimatorController& controller, std::string_view name, const Node& place) {
    const auto index = controller.FindParameter(name);
    // Fail must not return, since the index is read right after it.
    if (!index) place.Fail(fmt::format("there is no parameter '{}'", name));
    return *index;
}

size_t ClipIndex(const AnimatorController& controller, std::string_view name, const Node& place) {
    const AnimationClip* clip = controller.FindClip(name);
    if (!clip) place.Fail(fmt::format("there is no clip '{}'", name));
    // FindClip points into the controller's own vector, so the distance from its start is the
    // index. Unlike the pointer, the index still holds when the vector grows.
    return static_cast<size_t>(clip - controller.clips.data());
}

size_t StateIndex(const Node& layer, const Node& name) {
    // Searches the authored layer and not the states read so far, so that a state may name a later
    // one. The index fits because ReadLayers adds one state per entry, in the same order.
    const auto found = std::ranges::find(layer.Entries(), name.Text(), &Node::Key);
    if (found == layer.Entries().end()) name.Fail(fmt::format("the layer has no state '{}'", name.Text()));
    return static_cast<size_t>(found - layer.Entries().begin());
}

// "Crouch", "not Crouch", "Jump > 2" or "Jump < 2".
AnimatorState::Condition ReadCondition(const Node& node, const AnimatorController& controller) {
    const std::string_view text = node.Text();
    // A bool is 0 or 1, so 0.5 splits the two: "not Crouch" holds below it, and a bare "Crouch"
    // above it.
    if (text.starts_with("not ")) return {ParameterIndex(controller, text.substr(4), node), false, 0.5f};
    // A sign that is absent gives npos, the largest value, so min picks the one that is there. In
    // "Jump > 2" that is 4: the name is the first four letters, the sign is at 5 and the number
    // starts at 7.
    const size_t sign = std::min(text.find(" > "), text.find(" < "));
    const size_t parameter = ParameterIndex(controller, text.substr(0, sign), node);
    if (sign == std::string_view::npos) return {parameter, true, 0.5f};
    return {parameter, text[sign + 1] == '>', node.WithText(text.substr(sign + 3)).As<float>()};
}

void ReadBlend(const Node& authored, const AnimatorController& controller, AnimatorState& state) {
    state.blendParameter = ParameterIndex(controller, authored["blend"].Text(), authored["blend"]);
    for (const Node& point : authored.Require("clips").Entries()) {
        // The key is the parameter's value at this point, and the text names the clip.
        state.clips.push_back({point.WithText(point.Key()).As<float>(), ClipIndex(controller, point.Text(), point)});
    }
    if (state.clips.empty()) authored.Fail("a blend needs a clip");
    std::ranges::sort(state.clips, {}, &AnimatorState::BlendPoint::at);
}

AnimatorState ReadState(const Node& authored, const Node& layer, const AnimatorController& controller) {
    authored.AllowOnly({"clip", "blend", "clips", "when", "from", "then", "fade"});
    AnimatorState state;
    state.name = authored.Key();
    if (authored["blend"]) {
        ReadBlend(authored, controller, state);
    } else {
        // A state without "clip" plays the clip that shares its name.
        state.clips = {{0, ClipIndex(controller, authored["clip"].Or(state.name), authored)}};
    }
    for (const Node& condition : OneOrMany(authored["when"]))
        state.when.push_back(ReadCondition(condition, controller));
    for (const Node& name : OneOrMany(authored["from"])) state.from.push_back(StateIndex(layer, name));
    if (authored["then"]) state.then = StateIndex(layer, authored["then"]);
    state.fade = authored["fade"].Or(state.fade);
    return state;
}

void ReadLayers(const Node& authored, AnimatorController& controller) {
    for (const Node& layer : authored["layers"].Items()) {
        auto& states = controller.layers.emplace_back().states;
        for (const Node& state : layer.Entries()) states.push_back(ReadState(state, layer, controller));
        if (states.empty()) layer.Fail("a layer needs a state");
    }
    // Without authored layers, one layer gets a state for every clip, and starts in the first
    // clip's. These states have no conditions.
    if (!controller.layers.empty()) return;
    auto& states = controller.layers.emplace_back().states;
    for (size_t i = 0; i < controller.clips.size(); ++i) states.push_back({controller.clips[i].name, {{0, i}}});
    if (states.empty()) authored.Fail("a controller needs a clip");
}

void HideParts(const Node& hidden, AnimatorController& controller) {
    for (const Node& name : hidden.Items()) {
        const auto part = std::ranges::find(controller.partNames, name.Text());
        if (part == controller.partNames.end()) name.Fail(fmt::format("no clip moves '{}'", name.Text()));
        // A clip that two of these states share is changed once, because the second pass finds the
        // scale track that the first one added. ReadLayers has made sure that there is a first
        // layer.
        for (const AnimatorState& state : controller.layers.front().states) {
            for (const AnimatorState::BlendPoint& point : state.clips) {
                HideUnlessScaled(controller.clips[point.clip], part - controller.partNames.begin());
            }
        }
    }
}

AnimatorController ReadController(const Node& authored) {
    authored.AllowOnly({"parameters", "pairs", "hidden", "layers", "clips"});
    AnimatorController controller;
    for (const Node& entry : authored["parameters"].Entries()) controller.parameters.push_back(ReadParameter(entry));
    ReadClips(authored, controller);
    ReadLayers(authored, controller);
    HideParts(authored["hidden"], controller);
    return controller;
}

} // namespace

std::shared_ptr<const AnimatorController> AnimatorController::Read(const Node& node) {
    if (node.IsScalar()) {
        const std::string file = fmt::format("animations/{}.yaml", node.Text());
        if (!Node::FileExists(file)) node.Fail(fmt::format("there is no {}", file));
        return Read(Node::Load(file));
    }
    // A new entry is null until its reading succeeds, and a null entry is read again.
    auto& controller = (*s_controllers)[node.Identity()];
    if (!controller) controller = std::make_shared<AnimatorController>(ReadController(node));
    return controller;
}

std::optional<size_t> AnimatorController::FindParameter(AnimatorParameterId id) const {
    // Compares hashes and not names. The first match wins.
    const auto found = std::ranges::find(parameters, id, &AnimatorParameter::id);
    if (found == parameters.end()) return std::nullopt;
    return found - parameters.begin();
}

const AnimationClip* AnimatorController::FindClip(std::string_view name) const {
    // While clips are still being read, the result is good only until the next one is added.
    const auto found = std::ranges::find(clips, name, &AnimationClip::name);
    return found == clips.end() ? nullptr : &*found;
}

} // namespace pimlet
