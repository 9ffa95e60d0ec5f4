/*
 * Drives a frame through a fixed sequence of hook phases, component steps, routine resumptions and
 * tweens. Fixed steps, as many as the clock grants, come before the variable-rate update. Hooks
 * live in one process-wide map, from which RunHooks calls a phase's list.
 */
#include "engine/scene/frame_loop.h"

#include <map>

#include "engine/base/process_wide.h"
#include "engine/base/refusal_log.h"
#include "engine/scene/component_steps.h"
#include "engine/scene/routine_runner.h"
#include "engine/scene/scene.h"
#include "engine/scene/tween.h"

namespace pimlet {
namespace {

ProcessWide<std::map<FramePhase, std::multimap<int, std::function<void()>>>> s_hooks;

void RunHooks(FramePhase phase) {
    // Indexing makes an empty list for a phase without hooks. A hook that adds another to its own
    // phase at an equal or higher order sees it run in the same pass.
    for (const auto& [order, hook] : (*s_hooks)[phase]) hook();
}

void RunFixedStep() {
    RunHooks(FramePhase::BeforeFixed);
    ComponentSteps::FixedUpdate();
    RunHooks(FramePhase::Physics);
    RunHooks(FramePhase::AfterPhysics);
    RoutineRunner::ResumeDue(Wait::Moment::FixedStep);
}

} // namespace

void FrameLoop::Add(FramePhase phase, std::function<void()> hook, int order) {
    (*s_hooks)[phase].emplace(order, std::move(hook));
}

void FrameLoop::RunFrame() {
    Clock::BeginFrame();
    RunHooks(FramePhase::Input);
    ComponentSteps::StartNewcomers();
    RunHooks(FramePhase::Early);
    RunHooks(FramePhase::NetworkReceive);
    while (Clock::BeginFixedStep()) RunFixedStep();

    RunHooks(FramePhase::BeforeUpdate);
    ComponentSteps::Update();
    RoutineRunner::ResumeDue(Wait::Moment::Frame);
    Tween::AdvanceAll();
    RunHooks(FramePhase::Animation);
    RunHooks(FramePhase::NetworkSend);
    RunHooks(FramePhase::BeforeLate);
    ComponentSteps::LateUpdate();

    // What was destroyed this frame is gone before the frame is laid out and drawn.
    Scene::DestroyPending();
    ComponentSteps::StartNewcomers();
    RunHooks(FramePhase::AfterLate);
    RunHooks(FramePhase::Draw);
    RoutineRunner::ResumeDue(Wait::Moment::EndOfFrame);
    // The routines resumed just above may have destroyed objects, so a second pass frees those
    // before the last hooks.
    Scene::DestroyPending();
    RunHooks(FramePhase::EndOfFrame);
    RefusalLog::WriteDueCounts();
}

} // namespace pimlet
