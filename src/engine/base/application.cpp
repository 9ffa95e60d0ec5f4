/*
 * Holds the program's settings, frame rate limit, focus and exit request in one process-wide
 * state, which the static methods read and change. Quit only records a code; the loop that runs
 * the frames has to ask IsQuitRequested and act on it. The content and build folders are worked
 * out on first use and then stay fixed. The mark for lost work is kept apart from that state, and
 * is taken into account in FinalExitCode.
 */
#include "engine/base/application.h"

#include <atomic>
#include <optional>

#include "engine/base/process_wide.h"

namespace pimlet {
namespace {

struct ApplicationState {
    Application::Settings settings;
    int targetFrameRate = 0;
    bool focused = true;
    std::optional<int> exitCode;
    Signal<bool> focusChanged;
    Signal<> quitting;
    Signal<> stopped;
};

ProcessWide<ApplicationState> s_state;
// Outlives the reset of the process's state, because the last saves come while the game is taken down.
std::atomic<bool> s_lostWork = false;

std::filesystem::path FindBuildDir() {
    auto programDir = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    // Climbs from the program's own folder to the nearest one that holds "content": a program in
    // /game/build/bin finds /game/build if /game/build/content exists. The root itself is not
    // tried, and without a match the program's folder is used.
    for (auto dir = programDir; dir.has_relative_path(); dir = dir.parent_path()) {
        if (std::filesystem::is_directory(dir / "content")) return dir;
    }
    return programDir;
}

} // namespace

void Application::Configure(Settings settings) {
    s_state->settings = std::move(settings);
}
const std::string& Application::Version() {
    return s_state->settings.version;
}
bool Application::IsHeadless() {
    return s_state->settings.headless;
}
bool Application::IsMobile() {
    return s_state->settings.mobile;
}
const std::filesystem::path& Application::DataDir() {
    return s_state->settings.dataDir;
}

const std::filesystem::path& Application::ContentDir() {
    // weakly_canonical resolves links but accepts a folder that does not exist.
    static const auto dir = std::filesystem::weakly_canonical(BuildDir() / "content");
    return dir;
}

const std::filesystem::path& Application::BuildDir() {
    static const auto dir = FindBuildDir();
    return dir;
}

int Application::TargetFrameRate() {
    return s_state->targetFrameRate;
}
void Application::SetTargetFrameRate(int framesPerSecond) {
    s_state->targetFrameRate = framesPerSecond;
}
bool Application::HasFocus() {
    return s_state->focused;
}

void Application::SetFocus(bool focused) {
    // The new value is stored before the signal fires, so a handler that asks HasFocus gets it.
    // Setting the same value again fires nothing.
    if (std::exchange(s_state->focused, focused) != focused) s_state->focusChanged(focused);
}

Signal<bool>& Application::FocusChanged() {
    return s_state->focusChanged;
}

void Application::Quit(int exitCode) {
    if (!s_state->exitCode) s_state->exitCode = exitCode;
}

bool Application::IsQuitRequested() {
    return s_state->exitCode.has_value();
}
int Application::ExitCode() {
    return s_state->exitCode.value_or(0);
}

void Application::ReportLostWork() {
    s_lostWork = true;
}

int Application::FinalExitCode(int exitCode) {
    // Reading also clears the mark, so a second call returns its code unchanged.
    const bool lost = s_lostWork.exchange(false);
    // A code other than 0 already tells of a failure and is kept: 3 stays 3 even when work was
    // lost.
    return exitCode == 0 && lost ? LOST_WORK_EXIT_CODE : exitCode;
}
Signal<>& Application::Quitting() {
    return s_state->quitting;
}
Signal<>& Application::Stopped() {
    return s_state->stopped;
}

} // namespace pimlet
