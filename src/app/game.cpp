#include "app/game.h"

#include <unistd.h>

#include <array>
#include <csignal>
#include <thread>

#include "app/installers.h"
#include "app/version.h"
#include "chat/admin/server_command_processor.h"
#include "core/catalogues/hat_database.h"
#include "core/catalogues/prop_disguise_database.h"
#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/content/node.h"
#include "engine/content/object_template.h"
#include "engine/content/scene_loader.h"
#include "engine/net/network_manager.h"
#include "engine/net/network_settings.h"
#include "engine/render/install.h"
#include "housing/catalogues/room_finish_database.h"
#include "transport/adapter/install.h"

namespace pimlet {
namespace {

// How many times the process was told to end, and the last signal that told it.
volatile std::sig_atomic_t s_toldToEnd = 0, s_endSignal = 0;

// A closed terminal is a stop like any other, with everything saved.
constexpr std::array END_SIGNALS{SIGINT, SIGTERM, SIGHUP};

void MaskEndSignals(int how) {
    sigset_t signals;
    sigemptyset(&signals);
    for (int signal : END_SIGNALS) sigaddset(&signals, signal);
    sigprocmask(how, &signals, nullptr);
}

void NoteEndSignal(int signal) {
    s_toldToEnd = s_toldToEnd + 1;
    s_endSignal = signal;
}

Application::Settings SettingsFor(const LaunchOptions& options, std::string_view version) {
    return {.version = std::string(version),
            .dataDir = options.dataDir,
            .headless = options.server,
            .mobile = options.mobile && !options.server};
}

NetworkSettings NetworkSettingsFor(const LaunchOptions& options) {
    NetworkSettings settings{.connect = NetAddress::Parse(options.connect),
                             .tickRate = static_cast<uint16_t>(options.tickRate),
                             .connectionsPerAddress = static_cast<int>(options.nerivo.MaximumConnectionsPerAddress)};
    for (const std::string& address : options.listen) settings.listen.push_back(NetAddress::Parse(address).value());
    return settings;
}

std::vector<Installer> InstallersFor(const LaunchOptions& options, const std::vector<Installer>& extras) {
    std::vector<Installer> installers = GameInstallers();
    installers.insert(installers.begin(), [options](Setup&) {
        LaunchOptions::Current() = options;
        NetworkSettings::Get() = NetworkSettingsFor(options);
        ConfigureTransport(options.nerivo);
        if (!options.server) return;
        Application::SetTargetFrameRate(options.tickRate);
        LeaveOutMeshes();
    });
    installers.insert(installers.end(), extras.begin(), extras.end());
    return installers;
}

// How far behind its beat a dedicated server may fall and still catch up, in seconds.
constexpr double MOST_MADE_UP = 0.25;

double WaitForNextFrame(double lastDue) {
    const double now = Clock::RealTime();
    const double due = NextFrameDue(lastDue, now, Application::TargetFrameRate(), LaunchOptions::Current().server);
    if (due > now) std::this_thread::sleep_for(std::chrono::duration<double>(due - now));
    return due;
}

// Many times what a town takes to load on a busy machine, so that one that hangs is told apart. A restart waits as
// long.
constexpr double TOWN_CHECK_PATIENCE = 60;

} // namespace

double NextFrameDue(double lastDue, double now, double rate, bool toCatchUp) {
    if (rate <= 0) return now;
    const double due = lastDue + 1.0 / rate;
    return due < now - (toCatchUp ? MOST_MADE_UP : 0) ? now : due;
}

// A dedicated server lets its players know, as a quit does, and ends a moment later. Told again, or with nobody to
// tell, it ends at once.
bool Game::TellPlayersOfTheEnd() {
    ServerCommandProcessor* commands = ServerCommandProcessor::Instance();
    if (s_toldToEnd > 1 || !LaunchOptions::Current().server || !commands) return false;
    if (!std::exchange(m_isEnding, true)) {
        const char* name = sigabbrev_np(s_endSignal);
        commands->StopOnSignal(name ? fmt::format("SIG{}", name) : "a signal");
    }
    return true;
}

Game::Game(const LaunchOptions& options, std::vector<Installer> extras, std::string_view firstScene,
           std::string_view version)
    : m_engine(SettingsFor(options, version), InstallersFor(options, extras), firstScene) {
    Log::Info("[Game] Pimlet Town {} started as {}, saving in {}", version,
              options.server ? "a dedicated server" : "a client", options.dataDir.string());
}

void Game::CheckTown(LaunchOptions options) {
    // The town that is running comes first.
    [[maybe_unused]] const int niceness = nice(10);
    options.server = false;
    const auto asServer = [](Setup&) {
        Application::SetTargetFrameRate(LaunchOptions::Current().tickRate);
        LeaveOutMeshes();
    };
    const std::string firstScene = "boot";
    Engine engine({.version = std::string(GAME_VERSION), .dataDir = options.dataDir, .headless = true},
                  InstallersFor(options, {asServer}), firstScene);

    const double deadline = Clock::RealTime() + TOWN_CHECK_PATIENCE;
    for (double due = Clock::RealTime(); SceneLoader::CurrentName() == firstScene || SceneLoader::IsLoading();
         due = WaitForNextFrame(due)) {
        if (Clock::RealTime() > deadline) {
            throw std::runtime_error(fmt::format("the town did not load within {:g} s", TOWN_CHECK_PATIENCE));
        }
        engine.RunFrame();
    }
    // Its objects start in the frames after it has loaded.
    for (int frame = 0; frame < 3; ++frame) engine.RunFrame();

    // Many templates are first made deep into a game, when a mistake in one would stop the server.
    const std::vector<ObjectTemplate> templates = ObjectTemplate::All();
    for (const ObjectTemplate& objectTemplate : templates) {
        try {
            objectTemplate.InstantiateInactive();
        } catch (const ContentError& error) {
            // Only the place where it is used can answer for a reference to something outside the template.
            if (std::string_view(error.what()).find("there is no object") == std::string_view::npos) throw;
        }
    }
    // So are the catalogues that the town reads only once a player needs one, as at a hat giver. Every other file
    // beside them is read too, so that one added later is at least read through.
    HatDatabase::Instance();
    PropDisguiseDatabase::Instance();
    RoomFinishDatabase::Instance();
    for (const std::string& file : Node::FilesIn("catalogues")) Node::Load(file);
    engine.RunFrame();
    Log::Info("[Game] The town loads: scene {} and {} templates", SceneLoader::CurrentName(), templates.size());
}

int Game::Run() {
    for (int signal : END_SIGNALS) std::signal(signal, NoteEndSignal);
    std::signal(SIGPIPE, SIG_IGN);
    // One that came while a restart started this program again is taken now.
    MaskEndSignals(SIG_UNBLOCK);

    for (double due = Clock::RealTime(); !Application::IsQuitRequested(); due = WaitForNextFrame(due)) {
        if (s_toldToEnd > 0 && !TellPlayersOfTheEnd()) break;
        RunFrame();
    }
    StartLeaving();
    for (double due = Clock::RealTime(); IsLeaving(); due = WaitForNextFrame(due)) RunFrame();
    Log::Info("[Game] Quitting");
    return Application::ExitCode();
}

void Game::StartLeaving() {
    if (NetworkManager* network = NetworkManager::Instance()) network->LeaveServer();
}

void Game::HoldBackEndSignals() {
    MaskEndSignals(SIG_BLOCK);
}

bool Game::WasToldToEnd() {
    return s_toldToEnd > 0;
}

bool Game::IsLeaving() {
    const NetworkManager* network = NetworkManager::Instance();
    return network && network->IsLeaving();
}

} // namespace pimlet
