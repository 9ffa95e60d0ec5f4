// The engine with only the libraries that a test names, on a manual clock and with a save folder of its own.
// An error in the log that the test does not take fails it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/content/engine.h"
#include "engine/content/setup.h"
#include "support/temp_folder.h"

namespace pimlet {

class TestEngine {
public:
    static constexpr double FRAME = 1.0 / 60;

    explicit TestEngine(std::vector<Installer> installers = {}, Application::Settings settings = {.headless = true});
    ~TestEngine();

    // Builds a YAML list of objects, and gives the first.
    SceneObject& Build(std::string_view yaml);

    void Step(int frames = 1, double frameTime = FRAME);
    void Advance(double seconds, double frameTime = FRAME);

    // Quits, and starts again on the same save folder. The step runs while the game is not running.
    void Restart(const std::function<void()>& between = {});

    std::vector<std::string> TakeLog(LogLevel level);
    std::vector<std::string> TakeErrors() { return TakeLog(LogLevel::Error); }

    ManualTime time;
    TempFolder saves;

private:
    std::vector<Installer> m_installers;
    Application::Settings m_settings;
    std::vector<std::string> m_log[3];
    std::optional<Engine> m_engine;
};

} // namespace pimlet
