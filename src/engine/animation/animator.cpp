/*
 * Connects an AnimationPlayer to a scene object. AdvanceAll steps the enabled animators, which add
 * themselves to a shared list in OnEnable and leave it in OnDisable. Each step advances the
 * player, writes its pose to the bound parts and then raises the events. Parameters are looked up
 * by id, and without a controller or a match reads give 0 and writes do nothing.
 */
#include "engine/animation/animator.h"

#include "engine/base/process_wide.h"
#include "engine/base/random.h"
#include "engine/content/fields.h"

namespace pimlet {
namespace {

// Closer than this, an eased parameter has arrived, and stops changing and being sent.
constexpr float SETTLED = 1e-3f;
constexpr float LONGEST_RANDOM_START = 10;

ProcessWide<std::vector<Ref<Animator>>> s_running;

} // namespace

void ReadValue(const Node& node, std::optional<AnimationPlayer>& player) {
    player.emplace(AnimatorController::Read(node));
}

void Animator::Describe(Fields& fields) {
    fields("controller", m_player)("flags", m_flags)("speed", m_speed);
    fields("unscaled", m_unscaled)("randomStart", m_randomStart);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    m_player.reset();
    // The parts follow the old controller's part names by index. Emptying the list makes the next
    // PoseParts bind anew.
    m_parts.clear();
    if (controller) m_player.emplace(std::move(controller));
}

float Animator::GetFloat(AnimatorParameterId id) const {
    const auto parameter = m_player ? Controller()->FindParameter(id) : std::nullopt;
    return parameter ? m_player->Value(*parameter) : 0;
}

void Animator::SetFloat(AnimatorParameterId id, float value) {
    if (const auto parameter = m_player ? Controller()->FindParameter(id) : std::nullopt) {
        m_player->SetValue(*parameter, value);
    }
}

void Animator::SetFloat(AnimatorParameterId id, float value, float dampTime, float deltaTime) {
    // The exponential makes the easing independent of the frame rate: a step as long as dampTime
    // covers about 63% of the way, and so do two steps of half that length. Without a dampTime the
    // value is taken over directly.
    const float eased = dampTime > 0 ? Lerp(GetFloat(id), value, 1 - std::exp(-deltaTime / dampTime)) : value;
    SetFloat(id, std::abs(eased - value) < SETTLED ? value : eased);
}

void Animator::SetTrigger(AnimatorParameterId id) {
    SetBool(id, true);
    TriggerSet(id);
}

void Animator::Play(std::string_view state, double normalizedTime) {
    if (!m_player || !m_player->Play(state, normalizedTime)) {
        Log::Warning("[Animator] '{}' has no state '{}'", Object().Path(), state);
    }
}

AnimatorStateInfo Animator::CurrentState() const {
    return m_player ? m_player->CurrentState() : AnimatorStateInfo();
}

void Animator::Advance(float seconds) {
    if (!m_player) return;
    // A negative speed counts as 0, so time stands still rather than running backwards.
    const std::vector<std::string> events = m_player->Advance(seconds * std::max(m_speed, 0.0f));
    // While culled, states, time and events still go on; only the work of posing is saved.
    if (!m_culled) PoseParts();
    // Events come after posing, so a handler finds the parts already moved unless the animator is
    // culled.
    for (const std::string& event : events) Event(event);
}

void Animator::AdvanceAll() {
    // A copy, because an event may enable or disable animators.
    for (const Ref<Animator>& animator : std::vector(*s_running)) {
        // An earlier animator's event may have disabled or destroyed this one since the copy was
        // made.
        if (!animator || !animator->IsActiveAndEnabled()) continue;
        animator->Advance(animator->m_unscaled ? Clock::UnscaledDeltaTime() : Clock::DeltaTime());
    }
}

void Animator::OnCreate() {
    // The flags come first, so the random start already runs in the states that they select. The
    // events passed during that start are dropped.
    for (const std::string& flag : m_flags) SetBool(flag, true);
    if (m_player && m_randomStart) m_player->Advance(Random::Shared().Range(0.0f, LONGEST_RANDOM_START));
}

void Animator::OnEnable() {
    s_running->emplace_back(this);
}

void Animator::OnDisable() {
    std::erase(*s_running, Ref(this));
    // Disabling only the animator pauses it; an object that comes back starts over, as a page that is shown again must.
    if (m_player && !Object().IsActive()) m_player->Rewind();
}

void Animator::BindParts() {
    for (const std::string& name : Controller()->partNames) {
        SceneObject* object = name == "self" ? &Object() : FindBone(name);
        if (!object) Log::Error("[Animator] '{}' has no part '{}'", Object().Path(), name);
        // A missing part still gets an entry, because PoseParts matches parts and poses by index.
        // The transform found here becomes the rest pose, so it has to be read before the first
        // pose is written.
        m_parts.push_back(
            {object,
             object ? PartPose{object->LocalPosition(), object->LocalRotation(), object->LocalScale()} : PartPose()});
    }
}

void Animator::PoseParts() {
    if (!m_player) return;
    if (m_parts.empty()) BindParts();
    const std::vector<PartPose>& pose = m_player->SamplePose();
    for (size_t i = 0; i < m_parts.size(); ++i) {
        const auto& [object, rest] = m_parts[i];
        if (!object) continue;
        // Poses are relative to rest: a part resting at height 1 with an offset of 0.2 goes to
        // 1.2. Starting from rest each time keeps the offsets from piling up.
        object->SetLocalPosition(rest.offset + pose[i].offset);
        object->SetLocalRotation(rest.rotation * pose[i].rotation);
        object->SetLocalScale(rest.scale * pose[i].scale);
    }
}

} // namespace pimlet
