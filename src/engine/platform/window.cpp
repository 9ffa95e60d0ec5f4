/*
 * Owns the one SDL window and its OpenGL ES context, on screen or offscreen. Settings are kept in
 * a shared state, so size, mode, vsync and mouse capture may be set before Open, which applies
 * them to an on-screen window. PumpEvents then routes quit, focus and size events to the
 * application and this state, and the rest to the translator. Close puts everything back to the
 * defaults, settings included.
 */
#include "engine/platform/window.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <utility>

#include "engine/base/application.h"
#include "engine/input/input.h"
#include "engine/platform/event_translator.h"

namespace pimlet {
namespace {

constexpr IVec2 DEFAULT_SIZE{1280, 720};
constexpr IVec2 SMALLEST_SIZE{640, 360};
constexpr int DEFAULT_REFRESH_RATE = 60;

struct WindowState {
    WindowOptions options;
    SDL_Window* handle = nullptr;
    SDL_GLContext context = nullptr;
    EventTranslator translator{false};
    // The drawable size in pixels once a window exists, whereas chosenSize is what was asked for,
    // in window points. The two differ on dense displays or after the player drags an edge.
    IVec2 size = DEFAULT_SIZE;
    IVec2 chosenSize = DEFAULT_SIZE;
    ScreenMode mode = ScreenMode::Windowed;
    bool vsync = true;
    bool mouseCaptured = false;
    // The focus last passed on to SDL, kept so that FollowTextFocus acts only on a change.
    std::optional<TextFocus> textFocus;
};

// Not a ProcessWide: the window may open before the game starts, and Close resets it.
WindowState s_window;

bool IsOnScreen() {
    return s_window.handle && !s_window.options.offscreen;
}

void SetHints(bool offscreen) {
    // Left to itself SDL falls back to drawing offscreen, and the player would wait for a window that never comes.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, SDL_getenv("WAYLAND_DISPLAY") ? "x11,wayland" : "x11");
    if (offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    // Otherwise SDL would catch SIGINT and SIGTERM and turn them into quit events.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Touches would otherwise arrive a second time as mouse events.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    // The game itself decides what gamepads do while another window has focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
}

// Without a working driver, X reports an error and ends the process before the game can say what is wrong.
class IgnoredXErrors {
public:
    IgnoredXErrors() {
        if (m_install) m_previous = m_install([](void*, void*) { return 0; });
    }
    ~IgnoredXErrors() {
        if (m_install) m_install(m_previous);
    }

private:
    using Handler = int (*)(void* display, void* error);
    using Install = Handler (*)(Handler);

    // Looked up at run time, which spares a link against Xlib. If the symbol is not found, both
    // constructor and destructor do nothing.
    const Install m_install = reinterpret_cast<Install>(dlsym(RTLD_DEFAULT, "XSetErrorHandler"));
    Handler m_previous = nullptr;
};

bool HasDisplayAddress() {
    // A driver named by hand counts as well, since it may need no display address.
    return SDL_getenv("DISPLAY") || SDL_getenv("WAYLAND_DISPLAY") || SDL_getenv("SDL_VIDEODRIVER");
}

SDL_Window* CreateHandle() {
    // SDL reads these attributes while creating the window, so they must be set beforehand.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE}) SDL_GL_SetAttribute(channel, 8);
    return SDL_CreateWindow(s_window.options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            s_window.chosenSize.x, s_window.chosenSize.y,
                            SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
}

bool CreateHandleAndContext() {
    // Lives until the function returns, so it covers both the window and the context.
    const IgnoredXErrors ignored;
    s_window.handle = CreateHandle();
    if (s_window.handle) s_window.context = SDL_GL_CreateContext(s_window.handle);
    return s_window.context != nullptr;
}

std::string Abandon(const char* what) {
    // The message is fetched before Close, whose own SDL calls could replace it.
    std::string reason = std::string(what) + ": " + SDL_GetError();
    Window::Close();
    return reason;
}

void ReadSize() {
    SDL_GL_GetDrawableSize(s_window.handle, &s_window.size.x, &s_window.size.y);
}

// An offscreen surface keeps the size it was made with, so the context moves to a new one.
void ReplaceOffscreenSurface() {
    // If no new window can be made, the old one stays in use at its old size.
    SDL_Window* replacement = CreateHandle();
    if (!replacement) return;
    // The context moves before its old window is destroyed, so it is not left without a surface.
    SDL_GL_MakeCurrent(replacement, s_window.context);
    SDL_DestroyWindow(std::exchange(s_window.handle, replacement));
    ReadSize();
}

void ApplySizeAndMode() {
    if (!IsOnScreen()) return;
    const IVec2 size = s_window.chosenSize;
    // Leaves fullscreen first, so that the size applies to the plain window. Borderless then
    // covers the desktop at its present resolution, while Fullscreen switches the display to a
    // mode that suits the size just set.
    SDL_SetWindowFullscreen(s_window.handle, 0);
    SDL_SetWindowSize(s_window.handle, size.x, size.y);
    if (s_window.mode == ScreenMode::Borderless) {
        SDL_SetWindowFullscreen(s_window.handle, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else if (s_window.mode == ScreenMode::Fullscreen) {
        SDL_SetWindowFullscreen(s_window.handle, SDL_WINDOW_FULLSCREEN);
    }
    ReadSize();
}

EventTranslator::Surface CurrentSurface() {
    int widthInPoints = 1;
    SDL_GetWindowSize(s_window.handle, &widthInPoints, nullptr);
    const Vec2 size(s_window.size);
    // A drawable 2560 wide in a window of 1280 points gives 2. The lower bound of 1 keeps the
    // division valid when the width is reported as 0.
    return {size, size.x / static_cast<float>(std::max(widthInPoints, 1))};
}

void FollowTextFocus() {
    const std::optional<TextFocus>& focus = Input::GetTextFocus();
    // The rectangle is part of the comparison, so a field that moves is reported again without
    // restarting text input.
    if (focus == s_window.textFocus) return;
    s_window.textFocus = focus;
    if (!focus) return SDL_StopTextInput();

    const auto [size, pixelsPerPoint] = CurrentSurface();
    // Reverses the translator's conversion: on a height of 1440 at 2 pixels per point, a field
    // with left edge 200 and top edge 1000 has its corner at (100, 220).
    const IVec2 corner(Vec2(focus->min.x, size.y - focus->max.y) / pixelsPerPoint);
    const IVec2 extent((focus->max - focus->min) / pixelsPerPoint);
    const SDL_Rect area{corner.x, corner.y, extent.x, extent.y};
    if (!SDL_IsTextInputActive()) SDL_StartTextInput();
    SDL_SetTextInputRect(&area);
}

void OnWindowEvent(const SDL_WindowEvent& event) {
    if (event.event == SDL_WINDOWEVENT_SIZE_CHANGED) ReadSize();
    if (event.event == SDL_WINDOWEVENT_FOCUS_GAINED) Application::SetFocus(true);
    if (event.event == SDL_WINDOWEVENT_FOCUS_LOST) Application::SetFocus(false);
}

std::optional<SDL_DisplayMode> DesktopMode() {
    SDL_DisplayMode mode;
    if (!IsOnScreen() || SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(s_window.handle), &mode) != 0) return {};
    return mode;
}

} // namespace

// Returns nothing on success and otherwise a message for the player. After a failure in SDL,
// Abandon has already closed whatever was opened.
std::optional<std::string> Window::Open(const WindowOptions& options) {
    if (!options.offscreen && !HasDisplayAddress()) return "Cannot open a window: there is no display";
    s_window.options = options;
    s_window.translator = EventTranslator(options.mouseAsFinger);
    // The hints must precede SDL_Init, which picks the video driver.
    SetHints(options.offscreen);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return Abandon("Cannot open a window");
    if (!CreateHandleAndContext()) return Abandon("Cannot draw with OpenGL ES 3.0");
    ReadSize();
    if (options.offscreen) return std::nullopt;

    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER); // the game is playable without
    SDL_SetWindowMinimumSize(s_window.handle, SMALLEST_SIZE.x, SMALLEST_SIZE.y);
    // SDL may start with text input on; FollowTextFocus turns it on when a field has focus.
    SDL_StopTextInput();
    if (s_window.mode != ScreenMode::Windowed) ApplySizeAndMode();
    SetVSync(s_window.vsync);
    SetMouseCaptured(s_window.mouseCaptured);
    return std::nullopt;
}

// Copes with a half-opened window, which Abandon relies on. The context goes before the window it
// was made for.
void Window::Close() {
    if (s_window.context) SDL_GL_DeleteContext(s_window.context);
    if (s_window.handle) SDL_DestroyWindow(s_window.handle);
    SDL_Quit();
    s_window = {};
}

bool Window::HasGl() {
    return s_window.context != nullptr;
}

void Window::PumpEvents() {
    if (!IsOnScreen()) return;
    // Done before polling, so that this round's key events already see text input switched on or
    // off.
    FollowTextFocus();
    for (SDL_Event event; SDL_PollEvent(&event);) {
        if (event.type == SDL_QUIT) {
            Application::Quit();
        } else if (event.type == SDL_WINDOWEVENT) {
            OnWindowEvent(event.window);
        } else {
            // Measured anew for each event, since a resize earlier in the same queue changes the
            // conversion.
            s_window.translator.Translate(event, CurrentSurface());
        }
    }
}

void Window::Present() {
    if (IsOnScreen()) SDL_GL_SwapWindow(s_window.handle);
}

IVec2 Window::Size() {
    return s_window.size;
}

void Window::SetSize(IVec2 size) {
    // Both are compared because the player may have resized the window since; asking for the
    // chosen size again then restores it.
    if (size == s_window.chosenSize && size == s_window.size) return;
    s_window.chosenSize = size;
    if (IsOnScreen()) {
        ApplySizeAndMode();
    } else if (s_window.handle) {
        ReplaceOffscreenSurface();
    } else {
        s_window.size = size;
    }
}

ScreenMode Window::Mode() {
    return s_window.mode;
}

void Window::SetMode(ScreenMode mode) {
    if (std::exchange(s_window.mode, mode) != mode) ApplySizeAndMode();
}

std::vector<IVec2> Window::Resolutions() {
    std::vector<IVec2> sizes{DEFAULT_SIZE, DisplaySize()};
    // Without a window on screen the display is -1, the loop is skipped and only the two sizes
    // above remain.
    const int display = IsOnScreen() ? SDL_GetWindowDisplayIndex(s_window.handle) : -1;
    for (int i = 0; display >= 0 && i < SDL_GetNumDisplayModes(display); ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(display, i, &mode) != 0) continue;
        if (mode.w >= DEFAULT_SIZE.x && mode.h >= DEFAULT_SIZE.y) sizes.emplace_back(mode.w, mode.h);
    }
    // A display lists one size once per refresh rate, say 1920x1080 at 60 and at 144. Sorting
    // brings these together so that unique can drop the repeats.
    std::ranges::sort(sizes, {}, [](IVec2 size) { return std::pair(size.x, size.y); });
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    return sizes;
}

IVec2 Window::DisplaySize() {
    const auto mode = DesktopMode();
    return mode ? IVec2(mode->w, mode->h) : IVec2(1920, 1080);
}

int Window::RefreshRate() {
    const auto mode = DesktopMode();
    // SDL reports a rate of 0 when it does not know it.
    return mode && mode->refresh_rate > 0 ? mode->refresh_rate : DEFAULT_REFRESH_RATE;
}

bool Window::VSync() {
    return s_window.vsync;
}

void Window::SetVSync(bool on) {
    // Remembered even without a window, for Open to apply.
    s_window.vsync = on;
    if (IsOnScreen()) SDL_GL_SetSwapInterval(on ? 1 : 0);
}

bool Window::IsMouseCaptured() {
    return s_window.mouseCaptured;
}

void Window::SetMouseCaptured(bool captured) {
    s_window.mouseCaptured = captured;
    // A finger cannot be captured.
    if (IsOnScreen() && !s_window.options.mouseAsFinger) SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
}

} // namespace pimlet
