// How one avatar looks on every machine that shows it: its skin, what it wears on its head, and the prop that it may
// pass for. The avatar decides which; this only shows them.
#pragma once

#include "avatar/look/disguise_wiggle.h"
#include "engine/content/object_template.h"
#include "engine/render/mesh_renderer.h"

namespace pimlet {

class NetworkedPimlet;
class PimletAnimator;
class PimletAnimEventLinker;
class FaceCamera;
class Label;
class UIChatBubble;
class PimletSkinData;

class PimletSkin : public Component {
public:
    static constexpr float HAT_BILLBOARD_RAISE = 0.19f;

    void Describe(Fields& fields) override;

    // The bubble and the name do not exist on a dedicated server.
    PimletAnimator* Animator() const;
    UIChatBubble* ChatBubble() const;
    Label* UserNameText() const;
    // Where the name and the speech bubble sit, in the world; a lift raises them above that, as over a rider's.
    float OverheadHeight() const;
    void SetOverheadLift(float metres);

    // Null, like an empty template, gives the plain look.
    void ApplyLook(const PimletSkinData* skin);
    void SetHat(const ObjectTemplate& hat);
    void SetDisguise(const ObjectTemplate& prop);
    bool IsDisguised() const { return static_cast<bool>(m_disguise.instance); }

    bool IsModelVisible() const { return m_modelVisible; }
    // Visible, and not only by its shadow.
    bool IsModelInSight() const { return m_modelVisible && m_shadowMode != ShadowMode::ShadowsOnly; }
    void SetModelVisible(bool visible);
    void SetModelShadowMode(ShadowMode mode);

private:
    // An accessory, a hat or a disguise.
    struct Worn {
        ObjectTemplate source;
        Ref<SceneObject> instance;
        std::vector<Ref<Renderer>> renderers;
    };

    void OnCreate() override;
    void OnUpdate() override;

    void ReplaceHeadItem(Worn& item, const ObjectTemplate& source);
    void Replace(Worn& item, const ObjectTemplate& source, SceneObject* parent);
    void RefreshRenderers();
    FaceCamera* Billboard() const;
    void RaiseBillboard();
    bool IsEmoting() const;

    Ref<NetworkedPimlet> m_pimlet;
    Ref<PimletAnimator> m_animator;
    Ref<PimletAnimEventLinker> m_animEventLinker;
    Ref<UIChatBubble> m_chatBubble;
    Ref<Label> m_userNameText;
    float m_overheadLift = 0;
    Ref<MeshRenderer> m_body;

    MaterialPtr m_baseMaterial;
    MeshPtr m_baseMesh;
    Worn m_accessory;
    Worn m_hat;
    Worn m_disguise;
    Vec3 m_disguiseRestScale{1};
    DisguiseWiggle m_wiggle;
    float m_emotePollTimer = 0;
    bool m_isEmoting = false;
    bool m_modelVisible = true;
    ShadowMode m_shadowMode = ShadowMode::On;
};

} // namespace pimlet
