/*
 * Manages what an avatar shows: body, accessory, hat and disguise. Each worn item keeps its source
 * template, its instance and the instance's renderers, and Replace swaps them together. Changes to
 * items, visibility or shadows end in RefreshRenderers, which hides the body and head items under
 * a disguise. SetDisguise enables the component while a prop is worn, so that OnUpdate can wiggle
 * it during an emote.
 */
#include "avatar/look/pimlet_skin.h"

#include "avatar/look/pimlet_animator.h"
#include "avatar/networked_pimlet.h"
#include "avatar/sound/pimlet_anim_event_linker.h"
#include "chat/face_camera.h"
#include "chat/ui_chat_bubble.h"
#include "core/game_manager.h"
#include "engine/animation/animator.h"
#include "engine/base/process_wide.h"
#include "engine/canvas/label.h"

namespace pimlet {
namespace {

constexpr float EMOTE_POLL_PERIOD = 0.1f;

// Shared by all skins, so avatars with the same controller search its parameters once between
// them.
ProcessWide<std::map<const AnimatorController*, std::vector<AnimatorParameterId>>> s_emoteFlags;

const std::vector<AnimatorParameterId>& EmoteFlagsOf(const AnimatorController& controller, const EmoteDataList& list) {
    // One call both looks up and inserts. The emote list is read only when a controller is first
    // met, so later changes to it do not alter that controller's flags.
    const auto [entry, isNew] = s_emoteFlags->try_emplace(&controller);
    if (!isNew) return entry->second;
    for (const AnimatorParameter& parameter : controller.parameters) {
        const bool playsEmote = parameter.name == PimletAnimator::FALLBACK_EMOTE ||
                                std::ranges::count(list.Emotes, parameter.name, &EmoteData::AnimationParameter) > 0;
        // IsEmoting reads the flags with GetBool, so parameters of other types are left out.
        if (playsEmote && parameter.type == AnimatorParameter::Type::Bool) entry->second.push_back(parameter.id);
    }
    return entry->second;
}

} // namespace

void PimletSkin::Describe(Fields& fields) {
    fields.Required("pimlet", m_pimlet)("animator", m_animator)("animEventLinker", m_animEventLinker);
}

PimletAnimator* PimletSkin::Animator() const {
    return m_animator.Get();
}
UIChatBubble* PimletSkin::ChatBubble() const {
    return m_chatBubble.Get();
}
Label* PimletSkin::UserNameText() const {
    return m_userNameText.Get();
}

FaceCamera* PimletSkin::Billboard() const {
    return m_userNameText ? m_userNameText->Object().GetInParents<FaceCamera>() : nullptr;
}

float PimletSkin::OverheadHeight() const {
    const FaceCamera* billboard = Billboard();
    // The lift is taken off again, so the answer does not depend on what SetOverheadLift was last
    // given. Without a billboard the object's own height serves.
    return billboard ? billboard->Object().Position().y - m_overheadLift : Object().Position().y;
}

void PimletSkin::SetOverheadLift(float metres) {
    m_overheadLift = metres;
    RaiseBillboard();
}

void PimletSkin::RaiseBillboard() {
    // Hat and lift add up, and both setters come through here, so neither overwrites the other's
    // share.
    if (FaceCamera* billboard = Billboard())
        billboard->ExtraHeight = (m_hat.instance ? HAT_BILLBOARD_RAISE : 0) + m_overheadLift;
}

void PimletSkin::OnCreate() {
    if (m_animator) m_animator->SetPimlet(m_pimlet.Get());
    if (m_animEventLinker) m_animEventLinker->Pimlet = m_pimlet;
    m_chatBubble = Object().GetInChildren<UIChatBubble>(Inactive::Include);
    if (SceneObject* name = Object().FindDescendant("UserName")) m_userNameText = name->Get<Label>();

    m_body = Object().Get<MeshRenderer>();
    // Kept so that ApplyLook can go back to them after a skin has replaced them.
    m_baseMaterial = m_body->GetMaterial();
    m_baseMesh = m_body->GetMesh();
    // Until SetDisguise puts a prop on there is nothing to update.
    SetEnabled(false);
}

void PimletSkin::ApplyLook(const PimletSkinData* skin) {
    // Mesh and material fall back separately, so a skin with only a material keeps the base mesh.
    m_body->SetMesh(skin && skin->Mesh ? skin->Mesh : m_baseMesh);
    m_body->SetMaterial(skin && skin->Material ? skin->Material : m_baseMaterial);
    ReplaceHeadItem(m_accessory, skin ? skin->Accessory : ObjectTemplate());
}

void PimletSkin::SetHat(const ObjectTemplate& hat) {
    ReplaceHeadItem(m_hat, hat);
    // Has to follow the replacement, since the raise depends on whether a hat instance now exists.
    RaiseBillboard();
}

void PimletSkin::SetDisguise(const ObjectTemplate& prop) {
    // Setting the same prop again changes nothing, so a running wiggle is not cut short.
    if (prop == m_disguise.source) return;
    Replace(m_disguise, prop, &m_pimlet->Object());
    m_wiggle = {};
    // At zero the next update asks for the emote state at once instead of waiting out a period.
    m_emotePollTimer = 0;
    m_isEmoting = false;
    SetEnabled(IsDisguised());
    if (!IsDisguised()) return;
    m_disguise.instance->SetLocalPosition({});
    m_disguise.instance->SetLocalRotation({});
    // The wiggle multiplies this stored scale each frame; multiplying the current one would
    // compound.
    m_disguiseRestScale = m_disguise.instance->LocalScale();
}

void PimletSkin::SetModelVisible(bool visible) {
    m_modelVisible = visible;
    RefreshRenderers();
}

void PimletSkin::SetModelShadowMode(ShadowMode mode) {
    m_shadowMode = mode;
    RefreshRenderers();
}

void PimletSkin::ReplaceHeadItem(Worn& item, const ObjectTemplate& source) {
    if (source == item.source) return;
    SceneObject* head = Object().FindDescendant("Head");
    if (source && !head) Log::Warning("[PimletSkin] No head bone to attach '{}'", source.Name());
    // Replace records the source even without a head, so asking for the same item again neither
    // warns nor retries.
    Replace(item, source, head);
}

void PimletSkin::Replace(Worn& item, const ObjectTemplate& source, SceneObject* parent) {
    if (item.instance) item.instance->Destroy();
    // This also clears the old instance and its renderers, which must not outlive the object
    // destroyed above.
    item = {source};
    if (source && parent) {
        item.instance = &source.Instantiate(parent);
        item.instance->SetLayerRecursively(Object().GetLayer());
        for (Renderer* renderer : item.instance->GetAllInChildren<Renderer>(Inactive::Include)) {
            item.renderers.emplace_back(renderer);
        }
    }
    RefreshRenderers();
}

void PimletSkin::RefreshRenderers() {
    const auto show = [this](Renderer* renderer, bool visible) {
        if (!renderer) return;
        renderer->SetEnabled(visible);
        if (renderer->Shadows() != m_shadowMode) renderer->SetShadows(m_shadowMode);
    };
    const bool showsBody = m_modelVisible && !IsDisguised();
    show(m_body.Get(), showsBody);
    for (const auto& renderer : m_accessory.renderers) show(renderer.Get(), showsBody);
    for (const auto& renderer : m_hat.renderers) show(renderer.Get(), showsBody);
    // The prop stands in for the body, so it follows the model's visibility alone.
    for (const auto& renderer : m_disguise.renderers) show(renderer.Get(), m_modelVisible);
}

void PimletSkin::OnUpdate() {
    m_emotePollTimer -= Clock::DeltaTime();
    if (m_emotePollTimer <= 0) {
        m_emotePollTimer = EMOTE_POLL_PERIOD;
        m_isEmoting = IsEmoting();
    }
    // After an emote ends, updates go on until the weight has eased to zero, and that last step
    // writes the resting pose.
    if (!IsDisguised() || (!m_isEmoting && m_wiggle.IsAtRest())) return;
    m_wiggle.Step(m_isEmoting, Clock::DeltaTime());
    m_disguise.instance->SetLocalRotation(m_wiggle.Rotation());
    m_disguise.instance->SetLocalScale(m_disguiseRestScale * m_wiggle.Scale());
}

// Asks the animator, whose parameters every machine has; only the owner's character knows of the emote.
bool PimletSkin::IsEmoting() const {
    // The namespace is spelled out because PimletSkin's own Animator method hides the type's name
    // here.
    const auto* animator = Object().Get<pimlet::Animator>();
    const GameManager* game = GameManager::Instance();
    if (!game || !animator || !animator->IsActiveAndEnabled() || !animator->Controller()) return false;
    return std::ranges::any_of(EmoteFlagsOf(*animator->Controller(), game->EmoteDataList()),
                               [&](AnimatorParameterId flag) { return animator->GetBool(flag); });
}

} // namespace pimlet
