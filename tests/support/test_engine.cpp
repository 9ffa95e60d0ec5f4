#include "support/test_engine.h"

#include <gtest/gtest.h>

namespace pimlet {

TestEngine::TestEngine(std::vector<Installer> installers, Application::Settings settings)
    : m_installers(std::move(installers)), m_settings(std::move(settings)) {
    if (m_settings.dataDir.empty()) m_settings.dataDir = saves.Path();
    Log::Redirect([this](LogLevel level, std::string_view line) { m_log[static_cast<int>(level)].emplace_back(line); });
    Clock::UseManualTime(&time);
    Restart();
}

TestEngine::~TestEngine() {
    m_engine.reset();
    Clock::UseManualTime(nullptr);
    Log::Redirect({});
    for (const std::string& line : TakeErrors()) ADD_FAILURE() << "Unexpected error in the log: " << line;
}

SceneObject& TestEngine::Build(std::string_view yaml) {
    return *ObjectBuilder::Build(Node::Parse(yaml, "test")).at(0);
}

void TestEngine::Step(int frames, double frameTime) {
    for (int i = 0; i < frames; ++i) {
        time.Advance(frameTime);
        m_engine->RunFrame();
    }
}

void TestEngine::Advance(double seconds, double frameTime) {
    Step(RoundToInt(seconds / frameTime), frameTime);
}

void TestEngine::Restart(const std::function<void()>& between) {
    m_engine.reset();
    if (between) between();
    m_engine.emplace(m_settings, m_installers, "");
}

std::vector<std::string> TestEngine::TakeLog(LogLevel level) {
    return std::exchange(m_log[static_cast<int>(level)], {});
}

} // namespace pimlet
