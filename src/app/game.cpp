#include "app/game.h"

#include <array>
#include <csignal>
#include <thread>

#include "app/installers.h"
#include "app/version.h"
#include "chat/admin/server_command_processor.h"
#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/net/network_manager.h"
#include "engine/net/network_settings.h"
#include "engine/render/install.h"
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

} // namespace

double NextFrameDue(double lastDue, double now, int rate, bool toCatchUp) {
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
