// The whole game, started in the role that its options ask for. The shipped program and the scripted player share it.
#pragma once

#include "app/version.h"
#include "core/launch_options.h"
#include "engine/content/engine.h"

namespace pimlet {

// When the next frame is due, at `rate` frames a second, after one that was due at `lastDue`; at once for a rate of 0.
// A dedicated server, which asks `toCatchUp`, keeps a steady beat: when frames run long, the next ones start at once
// until the beat is caught up, so that long frames among short ones cost none, as long as it is no more than a quarter
// of a second behind. A longer stall starts the beat anew, rather than being rushed through. For a client the rate is
// a cap: a frame that ends late starts the beat anew, so that no two frames start closer together than the cap.
double NextFrameDue(double lastDue, double now, double rate, bool toCatchUp);

class Game {
public:
    // The extra installers run after the game's own. Throws when it cannot start, with one line that says why. Only a
    // test plays another version than this build's.
    explicit Game(const LaunchOptions& options, std::vector<Installer> extras = {},
                  std::string_view firstScene = "boot", std::string_view version = GAME_VERSION);

    void RunFrame() { m_engine.RunFrame(); }

    // Runs frames in real time until the game quits or the process is told to end, and gives the exit code.
    int Run();

    // Before the game quits, a client sends what it still holds back, such as a save that waits for the server's
    // limit, to a server elsewhere or to its own. Frames must run while IsLeaving holds.
    static void StartLeaving();
    static bool IsLeaving();

    // True once the process has been told to end by a signal, even one that came after the frames stopped: a restart
    // that a service stop overtakes must not start the server again.
    static bool WasToldToEnd();
    // Keeps the signals that end the game waiting, as a restart must across the exec: the new program's Run lets them
    // in once it can end in order.
    static void HoldBackEndSignals();

    // Loads the town as a dedicated server would, every scene of it, and makes every template, with nothing listening,
    // no console, and nothing saved. Throws with the first fault, which would have stopped the server, in one line that
    // names the file.
    static void CheckTown(LaunchOptions options);

private:
    bool TellPlayersOfTheEnd();

    Engine m_engine;
    bool m_isEnding = false;
};

} // namespace pimlet
