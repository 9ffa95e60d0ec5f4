// Bends the mesh on its object to follow the objects under it, which the mesh's parts name with `bone:`. Where those
// objects are authored is the pose that the mesh was modelled in. While nobody sees the mesh, its animator is culled,
// and far away in a crowd it is posed only every few frames.
#pragma once

#include <map>

#include "engine/scene/component.h"

namespace pimlet {

class Animator;
class Mesh;
class MeshRenderer;

class Skeleton : public Component {
public:
    void Describe(Fields& fields) override;

    // Brings the mesh up to date now, for a picture that is taken before the frame's end.
    void PoseMesh();

private:
    struct Bone {
        Ref<SceneObject> object;
        Mat4 fromRest;
    };

    void OnCreate() override;
    void OnLateUpdate() override;

    float PoseInterval() const;
    void RememberRest(SceneObject& parent);
    void BindBones();
    Mat4 PlaceOf(const SceneObject& bone) const;

    Ref<MeshRenderer> m_renderer;
    Ref<Animator> m_animator;
    bool m_alwaysPosed = false; // for a model that another camera than the main one shows

    std::map<std::string, Bone> m_rest;
    std::shared_ptr<const Mesh> m_boundMesh;
    std::vector<Bone> m_bones;
    std::vector<Mat4> m_matrices;
    double m_posedAt = 0;
};

} // namespace pimlet
