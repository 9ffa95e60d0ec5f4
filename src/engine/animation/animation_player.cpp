/*
 * Steps the layers of an animator controller through their states and mixes their clips into one
 * pose. Advance picks each layer's state from the parameter values, moves its time on and collects
 * the events passed. SamplePose then evaluates the clips at those times. The parameter values are
 * shared by all layers, and each layer keeps its last sampled pose, from which the next state
 * fades in.
 */
#include "engine/animation/animation_player.h"

#include <algorithm>
#include <cmath>

namespace pimlet {

// Values are stored in the order of the controller's parameters, and the scratch pose has one
// entry for each part name, which sets the size of every sampled pose.
AnimationPlayer::AnimationPlayer(std::shared_ptr<const AnimatorController> controller)
    : m_controller(std::move(controller)), m_scratch(m_controller->partNames.size()) {
    for (const AnimatorParameter& parameter : m_controller->parameters) m_values.push_back(parameter.initial);
    Rewind();
}

void AnimationPlayer::SetValue(size_t parameter, float value) {
    // Infinite values and NaN are ignored, and the old value stays.
    if (!std::isfinite(value) || m_values[parameter] == value) return;
    m_values[parameter] = value;
    for (size_t i = 0; i < m_layers.size(); ++i) {
        // Checked at once, because a flag that goes off and on again between two steps would
        // otherwise go unnoticed by Advance.
        if (!StillHolds(StateOf(i))) m_layers[i].interrupted = true;
    }
}

void AnimationPlayer::Rewind() {
    // Fresh layers also forget their poses, so nothing fades in afterwards. The parameter values
    // are kept.
    m_layers.assign(m_controller->layers.size(), Layer());
}

bool AnimationPlayer::Play(std::string_view state, double normalizedTime) {
    const auto& states = m_controller->layers.front().states;
    const auto found = std::ranges::find(states, state, &AnimatorState::name);
    if (found == states.end()) return false;
    Layer& layer = m_layers.front();
    // The fresh layer counts as fully faded in and just entered, so an event exactly at the given
    // time is still reported. Parameters are untouched, so the next Advance may leave the state at
    // once if its conditions do not hold.
    layer = Layer();
    layer.state = static_cast<size_t>(found - states.begin());
    layer.time = normalizedTime;
    return true;
}

AnimatorStateInfo AnimationPlayer::CurrentState() const {
    const Mix mix = MixOf(StateOf(0));
    return {StateOf(0).name, m_layers[0].time, mix.Length(), mix.first->loops, m_layers[0].faded < 1};
}

std::vector<std::string> AnimationPlayer::Advance(float seconds) {
    std::vector<std::string> events;
    for (size_t i = 0; i < m_layers.size(); ++i) {
        if (const auto next = ChooseNextState(i)) Enter(i, *next);
        Layer& layer = m_layers[i];
        const AnimatorState& state = StateOf(i);
        const Mix mix = MixOf(state);
        // An event on the very moment that a state starts counts too.
        const double from = layer.justEntered ? layer.time - 1e-9 : layer.time;
        layer.justEntered = false;
        // Time counts plays, not seconds: half a second of a two-second mix adds 0.25.
        layer.time += seconds / mix.Length();
        layer.faded = state.fade > 0 ? std::min(1.0f, layer.faded + seconds / state.fade) : 1;
        // While two clips are mixed, both report their events.
        if (mix.share < 1) mix.first->CollectEvents(from, layer.time, events);
        if (mix.share > 0) mix.second->CollectEvents(from, layer.time, events);
    }
    return events;
}

const std::vector<PartPose>& AnimationPlayer::SamplePose() {
    for (size_t i = 0; i < m_layers.size(); ++i) SampleLayer(i);
    // The first layer is the base. The others are put on top of it: offsets are added, rotations
    // and scales multiplied.
    m_pose = m_layers.front().pose;
    for (size_t i = 1; i < m_layers.size(); ++i) {
        for (size_t part = 0; part < m_pose.size(); ++part) {
            const PartPose& added = m_layers[i].pose[part];
            m_pose[part].offset += added.offset;
            m_pose[part].rotation *= added.rotation;
            m_pose[part].scale *= added.scale;
        }
    }
    return m_pose;
}

const AnimatorState& AnimationPlayer::StateOf(size_t layer) const {
    return m_controller->layers[layer].states[m_layers[layer].state];
}

AnimationPlayer::Mix AnimationPlayer::MixOf(const AnimatorState& state) const {
    const float value = state.blendParameter ? m_values[*state.blendParameter] : 0;
    // Needs at least one clip, and clips sorted by their blend points. With points at 0, 2 and 6,
    // a value of 3 mixes the second and third with a share of 0.25. Before the first point or from
    // the last one on, a single clip plays alone.
    const auto above = std::ranges::upper_bound(state.clips, value, {}, &AnimatorState::BlendPoint::at);
    const auto& low = above == state.clips.begin() ? *above : *(above - 1);
    const auto& high = above == state.clips.end() ? low : *above;
    const float share = high.at > low.at ? (value - low.at) / (high.at - low.at) : 0;
    return {&m_controller->clips[low.clip], &m_controller->clips[high.clip], share};
}

bool AnimationPlayer::IsMet(const AnimatorState::Condition& condition) const {
    const float value = m_values[condition.parameter];
    // A value equal to the threshold meets neither kind of condition.
    return condition.above ? value > condition.threshold : value < condition.threshold;
}

// A trigger only lets a state in; it is not needed to stay there.
bool AnimationPlayer::StillHolds(const AnimatorState& state) const {
    return std::ranges::all_of(state.when, [&](const AnimatorState::Condition& condition) {
        return m_controller->parameters[condition.parameter].type == AnimatorParameter::Type::Trigger ||
               IsMet(condition);
    });
}

std::optional<size_t> AnimationPlayer::ChooseNextState(size_t layerIndex) const {
    const Layer& layer = m_layers[layerIndex];
    const auto& states = m_controller->layers[layerIndex].states;
    const AnimatorState& current = states[layer.state];
    // Only a state with a successor ends by itself, after one full play.
    const bool isOver = current.then && layer.time >= 1;
    const bool holds = !layer.interrupted && !isOver && StillHolds(current);

    // The order of the states is their priority. The search stops at the current state while it
    // holds, so only states listed before it can take over.
    for (size_t i = 0; i < states.size(); ++i) {
        const AnimatorState& state = states[i];
        // States without conditions are not chosen here; they are reached as a successor, as the
        // first state or through Play.
        if (state.when.empty()) continue;
        if (i == layer.state && holds) return std::nullopt;
        const bool mayFollow = state.from.empty() || std::ranges::count(state.from, layer.state) > 0;
        if (mayFollow && std::ranges::all_of(state.when, [&](const auto& condition) { return IsMet(condition); })) {
            return i;
        }
    }
    // Reached while holding only if the current state has no conditions, since the loop passes
    // over it.
    if (holds) return std::nullopt;
    return isOver ? *current.then : 0;
}

void AnimationPlayer::Enter(size_t layerIndex, size_t state) {
    Layer& layer = m_layers[layerIndex];
    layer.state = state;
    layer.time = 0;
    layer.justEntered = true;
    layer.interrupted = false;
    // Fading from the last pose shown, not from the old state, stays smooth however often states interrupt each other.
    layer.fadeFrom = layer.pose;
    layer.faded = 0;
    // Entering uses up the triggers that the state asked for. Layers are stepped in order, so a
    // later layer no longer sees them in the same Advance.
    for (const AnimatorState::Condition& condition : StateOf(layerIndex).when) {
        if (m_controller->parameters[condition.parameter].type == AnimatorParameter::Type::Trigger) {
            m_values[condition.parameter] = 0;
        }
    }
}

void AnimationPlayer::SampleLayer(size_t layerIndex) {
    Layer& layer = m_layers[layerIndex];
    const Mix mix = MixOf(StateOf(layerIndex));
    std::vector<PartPose>& pose = layer.pose;
    pose.resize(m_scratch.size());
    mix.first->Sample(layer.time, pose);
    if (mix.share > 0) {
        mix.second->Sample(layer.time, m_scratch);
        for (size_t i = 0; i < pose.size(); ++i) pose[i] = Blend(pose[i], m_scratch[i], mix.share);
    }
    if (layer.faded < 1 && !layer.fadeFrom.empty()) {
        // Eases the fade at both ends: a quarter of the way through, the new state has a share of
        // about 0.16.
        const float share = glm::smoothstep(0.0f, 1.0f, layer.faded);
        for (size_t i = 0; i < pose.size(); ++i) pose[i] = Blend(layer.fadeFrom[i], pose[i], share);
    }
}

} // namespace pimlet
