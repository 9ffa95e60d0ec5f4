/*
 * Passes an animation's step events on to the avatar's audio if they fit its present speed.
 */
#include "avatar/sound/pimlet_anim_event_linker.h"

#include "avatar/look/pimlet_animator.h"
#include "avatar/look/pimlet_skin.h"
#include "avatar/networked_pimlet.h"
#include "avatar/sound/pimlet_audio.h"
#include "engine/animation/animator.h"
#include "engine/base/application.h"

namespace pimlet {

// The bounds themselves are left out: at 0.6 the jog counts, at exactly 0.5 or 0.75 no step does.
bool PimletAnimEventLinker::IsFootstepAt(std::string_view event, float forwardAmount) {
    if (event == "OnWalkFootstep") return forwardAmount > 0.15f && forwardAmount < 0.5f;
    if (event == "OnJogFootstep") return forwardAmount > 0.5f && forwardAmount < 0.75f;
    return event == "OnRunFootstep" && forwardAmount > 0.75f;
}

void PimletAnimEventLinker::OnCreate() {
    Object().Get<Animator>()->Event.Connect(this, &PimletAnimEventLinker::OnAnimationEvent);
}

void PimletAnimEventLinker::OnAnimationEvent(std::string_view event) {
    // On mobile, other avatars' steps stay silent.
    if (!Pimlet || !Pimlet->IsClient() || (Application::IsMobile() && !Pimlet->IsOwner())) return;
    if (IsFootstepAt(event, Pimlet->Skin().Animator()->ForwardAmount())) Pimlet->Audio().PlayFootStep();
}

} // namespace pimlet
