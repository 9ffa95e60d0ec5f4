/*
 * Registers both animation components, and has the frame loop step all animators in its animation
 * phase.
 */
#include "engine/animation/install.h"

#include "engine/animation/animator.h"
#include "engine/animation/skeleton.h"
#include "engine/content/setup.h"

namespace pimlet {

void InstallAnimation(Setup& setup) {
    setup.Components<Animator, Skeleton>();
    setup.EachFrame(FramePhase::Animation, &Animator::AdvanceAll);
}

} // namespace pimlet
