// What the running program knows about itself: its role, its folders, its focus and whether it is about to quit.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/base/signal.h"

namespace pimlet {

class Application {
public:
    struct Settings {
        std::string version;
        std::filesystem::path dataDir;
        bool headless = false;
        bool mobile = false;
    };

    static void Configure(Settings settings);

    static const std::string& Version();

    // The dedicated server: no window, no GL, no sound device.
    static bool IsHeadless();
    static bool IsMobile();

    // Where saves go, where the authored content is, and where the build put the programs and what it baked.
    static const std::filesystem::path& DataDir();
    static const std::filesystem::path& ContentDir();
    static const std::filesystem::path& BuildDir();

    // The most frames a second that the main loop runs. Zero or less is no limit.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);

    static bool HasFocus();
    static void SetFocus(bool focused);
    static Signal<bool>& FocusChanged();

    // Ends the program after this frame. The first exit code that is given stands.
    static void Quit(int exitCode = 0);
    static bool IsQuitRequested();
    static int ExitCode();
    static constexpr int LOST_WORK_EXIT_CODE = 1;
    // Something that should have been kept could not be, and the log has said what.
    static void ReportLostWork();
    // For the end of the process, once the game has been taken down: LOST_WORK_EXIT_CODE in place of a 0 after work
    // was lost.
    static int FinalExitCode(int exitCode);

    // Fires once after the last frame, while the scene still stands: the moment to save.
    static Signal<>& Quitting();

    // Fires after the scene has been taken down: the moment to close devices and release locks.
    static Signal<>& Stopped();
};

} // namespace pimlet
