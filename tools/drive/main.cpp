// pimlet-drive: the real game, played by a script on standard input. See docs/testing.md.

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <iostream>

#include "app/game.h"
#include "app/options.h"
#include "drive/line_channel.h"
#include "drive/protocol.h"
#include "drive/session.h"
#include "engine/base/application.h"
#include "engine/base/clock.h"
#include "engine/base/text.h"
#include "engine/platform/window.h"
#include "engine/render/render_settings.h"

namespace pimlet::drive {
namespace {

void PrintHelp() {
    fmt::print(
        "usage: pimlet-drive [--scene NAME] [--game-version X.Y.Z] [the options of pimlet] < SCRIPT\n\n"
        "Plays the game without a display, one command a line. Time passes only when a command lets it.\n"
        "--scene starts in content/scenes/NAME.yaml, and not with the loading screen and the town.\n"
        "--game-version plays another version of the game, as far as the version handshake can tell.\n"
        "Without --data-dir it saves to a folder that it removes afterwards.\n\n");
    for (const auto& [name, command] : Command::All()) {
        fmt::print("  {:38} {}\n", fmt::format("{} {}", name, command->usage), command->summary);
    }
}

// What went wrong, and where to see it.
std::string Report(Session& session, const std::exception& failure) {
    // A server has no picture to save, so the message stands alone.
    if (Application::IsHeadless()) return failure.what();
    try {
        const auto picture = std::filesystem::absolute("failure.png");
        session.SaveScreenshot(picture);
        return fmt::format("{} (see {})", failure.what(), picture.string());
    } catch (const std::exception&) {
        // Trouble with the picture must not hide the failure that it was meant to illustrate.
        return failure.what();
    }
}

int PlayScript(Session& session) {
    std::string line;
    for (int number = 1; std::getline(std::cin, line); ++number) {
        try {
            session.Run(line);
        } catch (const std::exception& failure) {
            // The first failure ends the script, since later lines usually build on earlier ones.
            // The number counts from 1, blank lines included, and so matches the script in an
            // editor.
            fmt::print(stderr, "pimlet-drive: line {}, `{}`: {}\n", number, line, Report(session, failure));
            return EXIT_FAILURE;
        } catch (GameOver) {
            // GameOver does not derive from std::exception and needs its own handler. It is an
            // ordinary end, so the exit code is the game's own.
            break;
        }
    }
    return Application::ExitCode();
}

int FollowConductor(Session& session, LineChannel& conductor) {
    // Without a time limit, this ends only when the other side has closed the connection or it has
    // failed.
    while (const auto line = conductor.Receive()) {
        try {
            if (line->starts_with(protocol::FOLLOW)) {
                // Runs the frame without announcing it, whereas a command that steps sends FRAME
                // and waits for RESUME. A number that cannot be read throws from value() and is
                // answered as FAILED.
                session.Follow(ParseNumber<double>(line->substr(protocol::FOLLOW.size())).value());
            } else {
                session.Run(*line);
            }
            // The conductor gets one closing answer for each line, after any output of the
            // command.
            conductor.Send(protocol::DONE);
        } catch (const std::exception& failure) {
            // Newlines are replaced because one would end the message early and leave the rest to
            // be read as another answer. The loop goes on, so the conductor decides whether a
            // failure ends the run.
            conductor.Send(protocol::FAILED, ReplaceAll(Report(session, failure), "\n", " "));
        } catch (GameOver) {
            conductor.Send(protocol::QUIT);
            break;
        }
    }
    return Application::ExitCode();
}

// Removes an option from the arguments, and says where it stood.
auto TakeOption(std::vector<std::string>& arguments, std::string_view name) {
    const auto option = std::ranges::find(arguments, name);
    // erase returns the place after the removed option, which is where its value now stands, or
    // the end. It is valid only until the vector changes again.
    return option == arguments.end() ? std::nullopt : std::optional(arguments.erase(option));
}

std::string TakeValue(std::vector<std::string>& arguments, std::string_view name, std::string_view fallback) {
    const auto value = TakeOption(arguments, name);
    // An option that stands last, with no value after it, is treated as if it were absent.
    if (!value || *value == arguments.end()) return std::string(fallback);
    // Copied before the erase, which destroys the element. From `--scene park --x` this returns
    // `park` and leaves only `--x`.
    std::string taken = **value;
    arguments.erase(*value);
    return taken;
}

// Stands in for the player's own save folder, which a script must never touch.
class ScratchSaves {
public:
    ScratchSaves() : m_path(std::filesystem::temp_directory_path() / "pimlet-drive-XXXXXX") {
        // mkdtemp replaces the six X in place, so m_path then holds the name of the folder that
        // was really made, which the destructor removes.
        if (!mkdtemp(m_path.data())) throw Failure("cannot make {}", m_path);
        // Has to happen before the game looks for its save folder; the 1 replaces a value that is
        // already set.
        setenv("XDG_DATA_HOME", m_path.c_str(), 1);
    }
    ~ScratchSaves() { std::filesystem::remove_all(m_path); }

private:
    std::string m_path;
};

int Play(std::vector<std::string> arguments) {
    // Both are declared before the game and the session and so outlive them: the folder is removed
    // and the socket closed only after the game has shut down.
    std::optional<LineChannel> conductor;
    std::optional<ScratchSaves> saves;
    if (TakeOption(arguments, protocol::OPTION)) {
        conductor.emplace(protocol::DESCRIPTOR);
    } else {
        // Only a player without a conductor gets a scratch folder; a conducted one keeps the
        // environment it was started with.
        saves.emplace();
    }
    // The options of this tool are taken out first, so that ParseOptions sees only those of the
    // game.
    const std::string firstScene = TakeValue(arguments, "--scene", "boot");
    const std::string version = TakeValue(arguments, "--game-version", GAME_VERSION);
    const auto parsed = ParseOptions(arguments);
    if (const auto* exit = std::get_if<EarlyExit>(&parsed)) return exit->Report();
    // As the shipped program does, when a restart asks whether it can load the town.
    if (std::get<LaunchOptions>(parsed).checkTown) {
        Game::CheckTown(std::get<LaunchOptions>(parsed));
        return EXIT_SUCCESS;
    }

    ManualTime time;
    // Set before the game is built, so that it starts on this clock. The clock is given a pointer,
    // so time has to live as long as the game does.
    Clock::UseManualTime(&time);
    Game game(std::get<LaunchOptions>(parsed), {[](Setup&) { SetScreenSize(Window::Size()); }}, firstScene, version);
    // The pointer decides how the session steps: null runs frames freely, a channel shares each
    // one.
    Session session(game, time, conductor ? &*conductor : nullptr);
    return conductor ? FollowConductor(session, *conductor) : PlayScript(session);
}

} // namespace
} // namespace pimlet::drive

int main(int argc, char** argv) {
    // Counts only as the sole argument; next to others it is passed on with them.
    if (argc == 2 && std::string_view(argv[1]) == "--help") {
        pimlet::drive::PrintHelp();
        return EXIT_SUCCESS;
    }
    // A reader that closes standard output early then causes a write error and does not kill the
    // process before the scratch folder is removed.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        return pimlet::drive::Play({argv + 1, argv + argc});
    } catch (const std::exception& error) {
        // Reached by failures outside the script's lines, such as while the game starts; those of
        // a command are caught in the loops above.
        return pimlet::EarlyExit{EXIT_FAILURE, error.what()}.Report();
    }
}
