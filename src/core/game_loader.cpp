#include "core/game_loader.h"

#include "core/startup_loading_indicator.h"
#include "engine/audio/audio.h"
#include "engine/base/application.h"
#include "engine/content/fields.h"
#include "engine/content/scene_loader.h"

namespace pimlet {
namespace {

constexpr double SETTLE_TIME = 0.2;

} // namespace

void GameLoader::Describe(Fields& fields) {
    fields("sceneIndex", m_sceneIndex)("banks", m_banks);
}

Routine GameLoader::Load() {
    if (!Application::IsHeadless()) StartupLoadingIndicator::Create();
    SceneLoader::LoadInBackground(SceneLoader::NameOf(m_sceneIndex));

    // A bank that cannot be loaded is logged, and the game goes on without it.
    for (const std::string& bank : m_banks) Audio::LoadBank(bank);
    while (Audio::IsLoading()) co_await NextFrame();
    // With no loading screen to keep moving, the building can be part of the wait.
    if (Application::IsHeadless()) SceneLoader::BuildAhead();
    co_await Seconds(SETTLE_TIME);

    Log::Info("[Audio] The audio system has loaded");
    SceneLoader::AllowActivation();
}

} // namespace pimlet
