#include <system_error>

#include "app/display.h"
#include "app/game.h"
#include "app/options.h"
#include "app/relaunch.h"
#include "chat/admin/commands/server_control.h"
#include "engine/audio/audio.h"
#include "engine/base/application.h"
#include "engine/base/log.h"

namespace pimlet {
namespace {

int RunClient(const LaunchOptions& options) {
    Display display({.title = "Pimlet Town", .mouseAsFinger = options.mobile});
    const auto installDevices = [&display](Setup& setup) {
        display.Install(setup);
        Audio::Open(Audio::Output::Speakers);
    };
    // The game is taken down, and so saves for the last time, before the end of this statement.
    const int exitCode = Game(options, {installDevices}).Run();
    return Application::FinalExitCode(exitCode);
}

int RunServer(LaunchOptions options, const Relauncher& relauncher) {
    for (;;) {
        std::optional<Game> game(std::in_place, options);
        const int exitCode = game->Run();
        const std::optional<int> restartTickRate = ServerControl::RequestedRestart();
        // Stopping the game saves everything, and frees the ports, the console's socket and the save lock.
        game.reset();
        // A stop asked for while the restart was saving wins: the service manager waits for this process to end.
        if (!restartTickRate || Game::WasToldToEnd()) return Application::FinalExitCode(exitCode);
        try {
            relauncher.Relaunch(*restartTickRate);
        } catch (const std::system_error& error) {
            // The program was checked before anybody was sent away, so its file went in the last second. A town that
            // starts again in this process is better than none.
            Log::Error("[CMD] {}; starting again in this process", error.what());
            options.tickRate = *restartTickRate;
        }
    }
}

} // namespace
} // namespace pimlet

int main(int argc, char** argv) {
    using namespace pimlet;

    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const auto parsed = ParseOptions(arguments);
    if (const auto* exit = std::get_if<EarlyExit>(&parsed)) return exit->Report();
    try {
        const auto& options = std::get<LaunchOptions>(parsed);
        if (options.checkTown) {
            Game::CheckTown(options);
            return 0;
        }
        return options.server ? RunServer(options, Relauncher(arguments)) : RunClient(options);
    } catch (const std::exception& error) {
        return EarlyExit{1, error.what()}.Report();
    }
}
