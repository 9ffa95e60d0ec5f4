// One run of the game under a script: it owns the clock, runs commands, and draws only when a picture is wanted.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "drive/command.h"

namespace pimlet {
class Display;
class Game;
class Graphics;
enum class DrawMode;
struct ManualTime;
} // namespace pimlet

namespace pimlet::drive {

class LineChannel;

// Thrown out of a frame in which the game chose to end.
struct GameOver {};

struct FrameCost {
    int draws = 0;
    int triangles = 0;
    double cpuMilliseconds = 0; // of the main thread, without the draw calls themselves
};

class Session {
public:
    // In seconds of game time.
    static constexpr double DEFAULT_PATIENCE = 10;

    // With a conductor, output goes there and every frame is shared with the other processes of a scenario.
    Session(Game& game, ManualTime& time, LineChannel* conductor);
    ~Session();

    // Runs one line of script. Commands use it to build on each other.
    void Run(std::string_view line);
    template <class... Values>
    void Print(fmt::format_string<Values...> format, Values&&... values) {
        PrintLine(fmt::format(format, std::forward<Values>(values)...));
    }

    void Step(int frames = 1);
    void Wait(double seconds);
    // Steps until the condition holds, and fails with "waited in vain for WHAT" when patience runs out.
    void WaitUntil(std::string_view what, const std::function<bool()>& condition, double patience = DEFAULT_PATIENCE);
    // One frame that another process has already run.
    void Follow(double seconds);
    void SetFrameRate(double framesPerSecond) { m_frameTime = 1 / framesPerSecond; }
    void SetRealTime(bool realTime) {
        m_realTime = realTime;
        m_due = 0;
    }
    double FrameTime() const { return m_frameTime; }
    ManualTime& Time() { return m_time; }

    // These draw the frame as it stands, without letting time pass.
    void SaveScreenshot(const std::filesystem::path& file);
    FrameCost Measure();

private:
    void PrintLine(std::string line);
    Graphics& Draw(DrawMode mode);

    Game& m_game;
    ManualTime& m_time;
    LineChannel* m_conductor;
    std::unique_ptr<Display> m_display;
    double m_frameTime = 1.0 / 30;
    bool m_realTime = false;
    double m_due = 0; // In real time, by the system's steady clock.
    bool m_leavingToQuit = false;
    double m_lastStepMilliseconds = 0;
};

} // namespace pimlet::drive
