// Letting time pass, and the commands that hold a script together.

#include "drive/session.h"
#include "engine/base/clock.h"

namespace pimlet::drive {
namespace {

// One frame when no number is given; zero or a negative number runs none.
const Command STEP("step", "[FRAMES]", "runs frames",
                   [](Session& session, Arguments& arguments) { session.Step(arguments.Integer(1)); });

// Rounds to whole frames and runs at least one: at 30 frames a second, 0.5 runs 15 and 0.01 still
// runs 1.
const Command WAIT("wait", "SECONDS", "runs frames for that long",
                   [](Session& session, Arguments& arguments) { session.Wait(arguments.Number()); });

const Command FPS("fps", "RATE", "sets how many frames make a second; 30 at first",
                  [](Session& session, Arguments& arguments) {
                      const double rate = arguments.Number();
                      // The session stores the inverse as the length of a frame, so 0 would divide
                      // by zero and a negative rate would run time backwards.
                      if (rate <= 0) throw Failure("the rate must be above 0");
                      session.SetFrameRate(rate);
                  });

// Changes the date alone and runs no frame, so the game first acts on it when a later command
// steps.
const Command SKIP_AHEAD("skip-ahead", "SECONDS", "moves the date forward; it starts at 2026-01-01 12:01 UTC",
                         [](Session& session, Arguments& arguments) { session.Time().utc += arguments.Number(); });

// From here on each frame sleeps until it is due by the steady clock, so `wait 5` takes about five
// real seconds.
const Command REAL_TIME("real-time", "", "stops hurrying, to play on a server that keeps its own time",
                        [](Session& session, Arguments&) { session.SetRealTime(true); });

const Command ECHO("echo", "TEXT", "prints the text",
                   [](Session& session, Arguments& arguments) { session.Print("{}", arguments.Rest()); });

} // namespace
} // namespace pimlet::drive
