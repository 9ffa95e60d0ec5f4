/*
 * Registers components from several avatar folders in one place: skins, animation, shadows, sound,
 * hats, talking neighbours and companions. It also books one start-up step, which makes the
 * effects ready before the scene.
 */
#include "avatar/look/install_look.h"

#include "avatar/companions/name_reroll_trigger.h"
#include "avatar/companions/player_character.h"
#include "avatar/companions/server_camera_disabler.h"
#include "avatar/effects/particle_tint.h"
#include "avatar/effects/player_spawn_fx.h"
#include "avatar/look/blob_shadow.h"
#include "avatar/look/blob_shadow_updater.h"
#include "avatar/look/hat_giver_trigger.h"
#include "avatar/look/pimlet_animator.h"
#include "avatar/look/pimlet_skin.h"
#include "avatar/look/skin_manager.h"
#include "avatar/neighbours/talking_npc.h"
#include "avatar/neighbours/talking_npc_updater.h"
#include "avatar/presence/user_name_manager.h"
#include "avatar/sound/audio_engine_manager.h"
#include "avatar/sound/pimlet_anim_event_linker.h"
#include "avatar/sound/pimlet_audio.h"
#include "avatar/sound/sound_manager.h"
#include "engine/content/setup.h"

namespace pimlet {

void InstallAvatarLook(Setup& setup) {
    // BlobShadow overrides no update step of its own, so it would stay unplaced if
    // BlobShadowUpdater were not registered too.
    setup.Components<PimletSkin, PimletAnimator, SkinManager, UserNameManager, BlobShadow, BlobShadowUpdater>();
    setup.Components<PimletAudio, PimletAnimEventLinker, SoundManager, AudioEngineManager>();
    setup.Components<HatGiverTrigger, ParticleTint>();
    setup.Components<TalkingNPC, TalkingNPCUpdater, TalkingNPCAuthoring>();
    setup.Components<NameRerollTrigger, PlayerCharacter, ServerCameraDisabler>();
    // The Play functions are static and PlayerSpawnFX holds a static reference to its instance, so
    // Create has to come ahead of the avatars that call them.
    setup.At(StartupPhase::BeforeScene, &PlayerSpawnFX::Create);
}

} // namespace pimlet
