/*
 * Registers this folder's component types with the setup, group by group, and then adds the one
 * start-up step that they need.
 */
#include "avatar/world/install.h"

#include "avatar/world/demo/platformer_demo.h"
#include "avatar/world/doors/door_marker.h"
#include "avatar/world/doors/rank_gate.h"
#include "avatar/world/interaction/interaction_manager.h"
#include "avatar/world/interaction/interaction_prompt.h"
#include "avatar/world/interaction/interaction_zone.h"
#include "avatar/world/triggers/movement_triggers.h"
#include "avatar/world/triggers/sound_triggers.h"
#include "avatar/world/triggers/teleport_triggers.h"
#include "avatar/world/tutorial/tutorial_area.h"
#include "avatar/world/tutorial/tutorial_npc_text.h"
#include "engine/content/setup.h"

namespace pimlet {

void InstallAvatarWorld(Setup& setup) {
    setup.Components<InteractionManager, InteractionZone, InteractionPrompt, InteractionPromptAnchor>();
    setup.Components<DoorMarker, RankGate>();
    setup.Components<BumperTrigger, BumperObstacleTrigger, JumpModifierTrigger, SlideTrigger>();
    setup.Components<AmbientSoundTrigger, TunnelMusicTrigger, TeleportTrigger, VoidRespawnTrigger>();
    setup.Components<TutorialArea, TutorialExitTrigger, TutorialNPCText>();
    setup.Components<PlayerController_Platform, TargetCamera_Platform, Door>();
    // Bootstrap first searches the loaded scene for a manager, even an inactive one, and only then
    // makes one from the template. Run before the scene is there, it would find none and could
    // leave two of them to settle which one stays.
    setup.At(StartupPhase::AfterScene, &InteractionManager::Bootstrap);
}

} // namespace pimlet
