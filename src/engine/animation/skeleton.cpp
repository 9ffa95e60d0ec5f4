/*
 * Turns the objects under a skeleton into bone matrices for its mesh. The rest places are
 * remembered on creation, and matched to the mesh's bone names whenever the mesh changes. Each
 * late update decides whether to pose now, and whether the animator may leave its parts alone
 * until then. PoseMesh catches up with a culled animator before it reads the parts.
 */
#include "engine/animation/skeleton.h"

#include <utility>

#include "engine/animation/animator.h"
#include "engine/base/application.h"
#include "engine/base/process_wide.h"
#include "engine/content/fields.h"
#include "engine/render/camera.h"
#include "engine/render/crowd_pace.h"
#include "engine/render/mesh_renderer.h"

namespace pimlet {
namespace {

// Counts the skeletons in view as they report in, and answers with the last whole frame's count.
class Headcount {
public:
    size_t Join() {
        // The first to join in a new frame closes the old count, so 30 skeletons that joined in
        // one frame all hear 30 in the next.
        if (std::exchange(m_frame, Clock::FrameCount()) != Clock::FrameCount()) m_last = std::exchange(m_count, 0);
        ++m_count;
        return m_last;
    }

private:
    int64_t m_frame = 0;
    size_t m_count = 0, m_last = 0;
};

ProcessWide<Headcount> s_inView;

} // namespace

void Skeleton::Describe(Fields& fields) {
    fields("alwaysPosed", m_alwaysPosed);
}

void Skeleton::OnCreate() {
    m_renderer = Object().Get<MeshRenderer>();
    m_animator = Object().Get<Animator>();
    if (Application::IsHeadless() || !m_renderer) {
        // With no mesh to bend, the parts need not move, but the animator's states and events go
        // on.
        if (m_animator) m_animator->SetCulled(true);
        return SetEnabled(false);
    }
    RememberRest(Object());
}

void Skeleton::OnLateUpdate() {
    const bool mustPose = m_alwaysPosed || m_renderer->GetMesh() != m_boundMesh;
    const bool isSeen = mustPose || m_renderer->IsVisible();
    // A skeleton that must pose skips the interval, and so is not counted in the crowd.
    const float interval = isSeen && !mustPose ? PoseInterval() : 0;
    if (isSeen && Clock::UnscaledTime() - m_posedAt >= interval) PoseMesh();
    // With an interval of 0.1 and frames of 0.016, the animator stays culled and PoseMesh asks it
    // for the pose when one is due.
    if (m_animator) m_animator->SetCulled(!isSeen || interval > Clock::UnscaledDeltaTime());
}

float Skeleton::PoseInterval() const {
    return CrowdInterval(glm::distance(Object().Position(), Camera::Main()->Object().Position()), s_inView->Join());
}

void Skeleton::PoseMesh() {
    if (!m_renderer) return;
    m_posedAt = Clock::UnscaledTime();
    const bool isNewMesh = m_renderer->GetMesh() != m_boundMesh;
    if (isNewMesh) BindBones();
    if (m_animator && (isNewMesh || m_animator->IsCulled())) m_animator->PoseParts();
    for (size_t i = 0; i < m_bones.size(); ++i) {
        // At rest the product is the identity, which leaves the mesh as modelled. A bone without
        // an object keeps its last matrix, at first the identity.
        if (m_bones[i].object) m_matrices[i] = PlaceOf(*m_bones[i].object) * m_bones[i].fromRest;
    }
    m_renderer->SetBones(m_matrices);
}

void Skeleton::RememberRest(SceneObject& parent) {
    for (SceneObject* child : parent.Children()) {
        // Of objects with the same name, the first one found keeps the entry, and a parent comes
        // before its children.
        m_rest.try_emplace(child->Name(), Bone{child, glm::inverse(PlaceOf(*child))});
        RememberRest(*child);
    }
}

void Skeleton::BindBones() {
    m_boundMesh = m_renderer->GetMesh();
    m_bones.clear();
    if (const ShapeRecipe* recipe = m_renderer->Recipe()) {
        for (const std::string& name : recipe->BoneNames()) {
            if (!m_rest.contains(name)) Log::Error("[Skeleton] '{}' has no bone '{}'", Object().Path(), name);
            // An unknown name still adds an empty bone, so that the matrices stay in the recipe's
            // order.
            m_bones.push_back(m_rest[name]);
        }
    }
    m_matrices.assign(m_bones.size(), Mat4(1));
}

// Built from local poses, which stays exact far from the world's origin and when the model is scaled to nothing.
Mat4 Skeleton::PlaceOf(const SceneObject& bone) const {
    const Mat4 local = Compose(bone.LocalPosition(), bone.LocalRotation(), bone.LocalScale());
    return bone.Parent() == &Object() || !bone.Parent() ? local : PlaceOf(*bone.Parent()) * local;
}

} // namespace pimlet
