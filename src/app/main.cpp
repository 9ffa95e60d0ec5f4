#include "app/display.h"
#include "app/game.h"
#include "app/options.h"
#include "engine/audio/audio.h"

namespace pimlet {
namespace {

int RunClient(const LaunchOptions& options) {
    Display display({.title = "Pimlet Town", .mouseAsFinger = options.mobile});
    const auto installDevices = [&display](Setup& setup) {
        display.Install(setup);
        Audio::Open(Audio::Output::Speakers);
    };
    return Game(options, {installDevices}).Run();
}

} // namespace
} // namespace pimlet

int main(int argc, char** argv) {
    using namespace pimlet;

    const auto parsed = ParseOptions({argv + 1, argv + argc});
    if (const auto* exit = std::get_if<EarlyExit>(&parsed)) return exit->Report();
    try {
        const auto& options = std::get<LaunchOptions>(parsed);
        return options.server ? Game(options).Run() : RunClient(options);
    } catch (const std::exception& error) {
        return EarlyExit{1, error.what()}.Report();
    }
}
