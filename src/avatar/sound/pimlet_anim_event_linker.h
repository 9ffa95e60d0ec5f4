// Sounds the footsteps of an avatar's clips. Two clips play at once between a walk and a sprint, and both send their
// steps, so each kind of step only counts in its own band of speed.
#pragma once

#include "engine/scene/component.h"

namespace pimlet {

class NetworkedPimlet;

class PimletAnimEventLinker : public Component {
public:
    static bool IsFootstepAt(std::string_view event, float forwardAmount);

    Ref<NetworkedPimlet> Pimlet;

private:
    void OnCreate() override;
    void OnAnimationEvent(std::string_view event);
};

} // namespace pimlet
