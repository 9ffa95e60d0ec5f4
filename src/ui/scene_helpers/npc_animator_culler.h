// Animates the neighbours only near the local avatar, deciding for one of them in each frame.
#pragma once

#include "engine/scene/component.h"

namespace pimlet {

class Animator;

class NPCAnimatorCuller : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnStart() override;
    void OnUpdate() override;
    void FreezeAll();

    float m_startCullingDistanceSq = 2500;
    float m_startCullingDistanceSqAndroid = 900;
    std::vector<Ref<Animator>> m_animators; // every talking neighbour's is added at the start

    size_t m_index = 0;
    bool m_allCulled = false;
};

} // namespace pimlet
