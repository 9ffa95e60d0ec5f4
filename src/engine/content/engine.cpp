/*
 * Starts and ends one run of the game around process-wide state. The constructor defines the
 * layers first, has each installer fill a single Setup, and loads the scene between two start-up
 * phases. A failed start and the destructor both end in Stop.
 */
#include "engine/content/engine.h"

#include "engine/base/process_wide.h"
#include "engine/content/fields.h"
#include "engine/content/scene_loader.h"
#include "engine/content/setup.h"
#include "engine/scene/scene.h"

namespace pimlet {
namespace {

void DefineLayers() {
    const Node layers = Node::Load("layers.yaml");
    if (layers.Items().size() > Layer::COUNT) layers.Fail("too many layers");
    Layer::Define(layers.As<std::vector<std::string>>());
}

} // namespace

Engine::Engine(Application::Settings settings, const std::vector<Installer>& installers, std::string_view firstScene) {
    ProcessState::ResetAll();
    Application::Configure(std::move(settings));
    Clock::SetTimeScale(1); // Also starts the clock, so that the first frame is measured from here.
    try {
        DefineLayers();
        Setup setup;
        setup.EachFrame(FramePhase::EndOfFrame, &SceneLoader::ActivateIfAllowed);
        for (const Installer& install : installers) install(setup);

        setup.Run(StartupPhase::Earliest);
        setup.Run(StartupPhase::BeforeScene);
        if (!firstScene.empty()) SceneLoader::Load(firstScene);
        setup.Run(StartupPhase::AfterScene);
    } catch (...) {
        // A constructor that throws gets no destructor call, so whatever was started has to be
        // ended here.
        Stop();
        throw;
    }
}

Engine::~Engine() {
    Stop();
}

void Engine::RunFrame() {
    FrameLoop::RunFrame();
}

void Engine::Stop() {
    Application::Quit();
    Application::Quitting()();
    // Objects are destroyed between the two signals, while the process-wide state is still there.
    Scene::DestroyAll();
    Application::Stopped()();
    ProcessState::ResetAll();
}

} // namespace pimlet
