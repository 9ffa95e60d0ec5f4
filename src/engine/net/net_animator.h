// Shows an animator's parameters on every peer. They travel with the poses of the NetTransform on or above this
// object, from whoever moves that, so feet and ground stay in step. There is room for about eight floats and forty
// bools; a trigger counts as two bools.
#pragma once

#include "engine/animation/animator_controller.h"
#include "engine/net/net_transform.h"

namespace pimlet {

class Animator;

class NetAnimator : public PoseCompanion {
public:
    // Without the field `animator`, the first active one on or under this object, found anew when that is replaced.
    void Describe(Fields& fields) override;

private:
    PoseExtra Capture() override;
    void Show(const PoseExtra& from, const PoseExtra& to, float fraction) override;
    void Forget() override;

    const AnimatorController* FindController();
    void CountTrigger(AnimatorParameterId id);

    Ref<Animator> m_animator;
    Ref<Animator> m_listenedTo;
    // By parameter: how often each trigger was set here, and the count that was last shown.
    std::vector<uint8_t> m_triggersSet;
    std::vector<float> m_lastShown;
    bool m_warned = false;
};

} // namespace pimlet
