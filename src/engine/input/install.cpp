/*
 * Schedules the map's loading for the earliest startup phase and the intake of events for each
 * frame's input phase, except in a headless application.
 */
#include "engine/input/install.h"

#include "engine/base/application.h"
#include "engine/content/setup.h"
#include "engine/input/action_map.h"
#include "engine/input/input.h"

namespace pimlet {

void InstallInput(Setup& setup) {
    if (Application::IsHeadless()) return;
    setup.At(StartupPhase::Earliest, [] { Input::SetActionMap(ActionMap::Load("input/actions.yaml")); });
    setup.EachFrame(FramePhase::Input, [] { Input::BeginFrame(Clock::UnscaledDeltaTime()); });
}

} // namespace pimlet
