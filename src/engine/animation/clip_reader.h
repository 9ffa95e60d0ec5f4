// Reads the clips of an animator controller.
#pragma once

#include "engine/animation/animator_controller.h"

namespace pimlet {

// Fills in the controller's clips and part names from its `clips` and `pairs`.
void ReadClips(const Node& authored, AnimatorController& controller);

// Gives the part no size in the clip, unless the clip scales it.
void HideUnlessScaled(AnimationClip& clip, size_t part);

} // namespace pimlet
