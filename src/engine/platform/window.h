// The game's one window with its OpenGL ES 3 context. Without one, as on a server, it still has a size and
// remembers its settings, so that callers need not ask.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/math.h"

namespace pimlet {

enum class ScreenMode { Windowed, Borderless, Fullscreen };

struct WindowOptions {
    std::string title;
    // Draw into memory, with no display and no input devices.
    bool offscreen = false;
    // Report the left mouse button as a finger, to try the touch HUD on a desktop.
    bool mouseAsFinger = false;
};

class Window {
public:
    // Opens at Size() and makes the context current. Returns why, in one line, if it cannot.
    [[nodiscard]] static std::optional<std::string> Open(const WindowOptions& options);
    // Also forgets every setting.
    static void Close();
    // Whether there is a context to draw with.
    static bool HasGl();

    // Hands the system's events to Input, and focus and closing to Application. Call it before each frame.
    static void PumpEvents();
    // Shows what was drawn.
    static void Present();

    // In pixels; 1280 x 720 until something changes it.
    static IVec2 Size();
    static void SetSize(IVec2 size);
    static ScreenMode Mode();
    static void SetMode(ScreenMode mode);
    // The sizes that the display offers, smallest first, and its own.
    static std::vector<IVec2> Resolutions();
    static IVec2 DisplaySize();
    static int RefreshRate();

    static bool VSync();
    static void SetVSync(bool on);

    // A captured mouse is hidden, stays in the window and reports only how far it moves.
    static bool IsMouseCaptured();
    static void SetMouseCaptured(bool captured);
};

} // namespace pimlet
