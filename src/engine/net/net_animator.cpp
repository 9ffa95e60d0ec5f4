/*
 * Packs an animator's parameters into the extra bytes of a pose and applies them where that pose
 * is shown. Capture and Decode must walk the parameters in the same order: nothing on the wire
 * says which value is whose, so both peers need the same controller parameters. Triggers are
 * counted as they are set, and Show fires one when its count differs from the last one shown.
 */
#include "engine/net/net_animator.h"

#include "engine/animation/animator.h"
#include "engine/content/fields.h"

namespace pimlet {
namespace {

using Type = AnimatorParameter::Type;

// A trigger travels as a count, so that it still fires when the pose that first carried it is lost.
constexpr int TRIGGER_BITS = 2;

int BitsOf(Type type) {
    return type == Type::Trigger ? TRIGGER_BITS : 1;
}

// One byte for any float: fine steps near zero, where blend weights live, and coarse ones for speeds.
int8_t Squeeze(float value) {
    // Maps 0 to 0, 1 to 63, 5 to 105 and anything huge to 126; NaN and infinity become 0.
    return static_cast<int8_t>(std::isfinite(value) ? RoundToInt(126 * (value / (std::abs(value) + 1))) : 0);
}

float Expand(int8_t squeezed) {
    // Undoes Squeeze: 105 / (126 - 105) = 5. The floor of 1 avoids a division by zero at 126,
    // which comes back as 126.
    return squeezed / std::max(126.0f - std::abs(squeezed), 1.0f);
}

// The floats a byte each, then the bools and trigger counts as the bits of one varint.
std::vector<float> Decode(const PoseExtra& extra, const std::vector<AnimatorParameter>& parameters) {
    std::vector<float> values(parameters.size());
    WireReader wire(extra.View());
    for (size_t i = 0; i < values.size(); ++i) {
        if (parameters[i].type == Type::Float) values[i] = Expand(wire.Take<int8_t>());
    }
    // A true bool followed by a trigger count of 3 arrives as 1 + (3 << 1) = 7. The loop takes 7 %
    // 2 = 1, shifts by one bit, then takes 3 % 4 = 3.
    auto bits = wire.Take<uint64_t>();
    for (size_t i = 0; i < values.size(); ++i) {
        if (parameters[i].type == Type::Float) continue;
        values[i] = static_cast<float>(bits % (1 << BitsOf(parameters[i].type)));
        bits >>= BitsOf(parameters[i].type);
    }
    return wire.Ok() ? values : std::vector<float>{};
}

} // namespace

void NetAnimator::Describe(Fields& fields) {
    fields("animator", m_animator);
}

const AnimatorController* NetAnimator::FindController() {
    if (!m_animator || !m_animator->Object().IsActive()) {
        if (Animator* active = Object().GetInChildren<Animator>()) m_animator = active;
    }
    if (m_animator && m_animator != m_listenedTo) {
        if (m_listenedTo) m_listenedTo->TriggerSet.Disconnect(this);
        m_listenedTo = m_animator;
        m_animator->TriggerSet.Connect(this, &NetAnimator::CountTrigger);
    }
    const AnimatorController* controller = m_animator ? m_animator->Controller() : nullptr;
    // Keeps the counts there are and gives CountTrigger and Capture a slot for each parameter.
    if (controller) m_triggersSet.resize(controller->parameters.size());
    return controller;
}

void NetAnimator::CountTrigger(AnimatorParameterId id) {
    const AnimatorController* controller = FindController();
    // The count wraps at 256, a multiple of the 4 values that can be sent, so the sent sequence
    // goes on without a jump.
    if (const auto index = controller ? controller->FindParameter(id) : std::nullopt) ++m_triggersSet[*index];
}

void NetAnimator::Forget() {
    m_triggersSet.clear();
    m_lastShown.clear();
    FindController();
}

PoseExtra NetAnimator::Capture() {
    const AnimatorController* controller = FindController();
    if (!controller) return {};
    WireWriter wire;
    uint64_t bits = 0;
    int bitCount = 0;
    for (size_t i = 0; i < controller->parameters.size(); ++i) {
        const AnimatorParameter& parameter = controller->parameters[i];
        if (parameter.type == Type::Float) {
            wire(Squeeze(m_animator->GetFloat(parameter.id)));
            continue;
        }
        const uint64_t value =
            parameter.type == Type::Bool ? m_animator->GetBool(parameter.id) : m_triggersSet[i] % (1 << TRIGGER_BITS);
        // A shift by 64 or more is undefined in C++, so parameters past that are left out and
        // reported below.
        if (bitCount < 64) bits |= value << bitCount;
        bitCount += BitsOf(parameter.type);
    }
    wire(bits);
    if ((wire.Size() > PoseExtra::CAPACITY || bitCount > 64) && !std::exchange(m_warned, true)) {
        Log::Error("[Network] The animator of {} has too many parameters to send", Object().Name());
    }
    return PoseExtra::From(wire.Bytes());
}

void NetAnimator::Show(const PoseExtra& from, const PoseExtra& to, float fraction) {
    const AnimatorController* controller = FindController();
    if (!controller) return;
    const std::vector<AnimatorParameter>& parameters = controller->parameters;
    std::vector<float> now = Decode(from, parameters);
    const std::vector<float> next = Decode(to, parameters);
    if (now.empty() || next.empty()) return;

    for (size_t i = 0; i < parameters.size(); ++i) {
        // The first pose after Forget has nothing to compare with and only sets the baseline, so
        // old triggers do not fire. While the same pose stays `from`, its count is unchanged and
        // the trigger is not set again.
        const bool counted = m_lastShown.size() == now.size() && m_lastShown[i] != now[i];
        switch (parameters[i].type) {
            case Type::Float: m_animator->SetFloat(parameters[i].id, Lerp(now[i], next[i], fraction)); break;
            case Type::Bool: m_animator->SetBool(parameters[i].id, now[i] != 0); break;
            case Type::Trigger:
                if (counted) m_animator->SetTrigger(parameters[i].id);
                break;
        }
    }
    m_lastShown = std::move(now);
}

} // namespace pimlet
