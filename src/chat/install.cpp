/*
 * One call hands the setup the component types of the chat, the administration, the mobile
 * interface and the test scenes, then lets the frame timer add its hooks. The test components are
 * registered unconditionally, together with the rest.
 */
#include "chat/install.h"

#include "chat/admin/events_manager.h"
#include "chat/admin/server_command_processor.h"
#include "chat/chat_manager.h"
#include "chat/devtools/debug_switches.h"
#include "chat/devtools/frame_time_recorder.h"
#include "chat/devtools/frame_timing.h"
#include "chat/devtools/network_probes.h"
#include "chat/devtools/perf_bot_spawner.h"
#include "chat/face_camera.h"
#include "chat/mobile/chat_history_button.h"
#include "chat/mobile/ime_candidate_input.h"
#include "chat/mobile/ui_chat_mobile.h"
#include "chat/ui_chat_bubble.h"
#include "chat/ui_chat_input_field.h"
#include "chat/ui_chat_log.h"
#include "engine/content/setup.h"

namespace pimlet {

void InstallChat(Setup& setup) {
    setup.Components<ChatManager, UIChatLog, UIChatInputField, UIChatBubble, FaceCamera>();
    setup.Components<EventsManager, ServerCommandProcessor>();
    setup.Components<UIChatMobile, ChatHistoryButton, ImeCandidateInput>();

    // For test scenes.
    setup.Components<FrameTimeRecorder, PerfBotSpawner, DebugPerf, DebugTeleport, PimletSpawnerDebug>();
    setup.Components<ToggleStatsOverlay, LowFPSWarning, EchoCanvas, ServerBroadcaster, PlayerDebug, SyncTimerTest,
                     TransportSetter>();
    // FrameTimeRecorder depends on this: without the hooks, FrameTiming::Latest would have no CPU
    // time to give.
    FrameTiming::Install(setup);
}

} // namespace pimlet
