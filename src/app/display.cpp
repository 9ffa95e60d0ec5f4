/*
 * Opens the window, draws into it and ties both to the frame: the input phase pumps events and
 * then updates the screen size, and the draw phase draws, presents and logs a change of scene. The
 * graphics are made at the first Draw, so a failure there throws from that call and not from the
 * constructor.
 */
#include "app/display.h"

#include <stdexcept>

#include "engine/base/log.h"
#include "engine/content/scene_loader.h"
#include "engine/content/setup.h"
#include "engine/render/render_settings.h"

namespace pimlet {

Display::Display(const WindowOptions& options) {
    if (const auto problem = Window::Open(options)) throw std::runtime_error(*problem);
}

Display::~Display() {
    // Left to the member's own destructor, the graphics would outlive the window, since members
    // are destroyed after this body.
    m_graphics.reset();
    Window::Close();
}

void Display::Install(Setup& setup) {
    const auto takeEvents = [] {
        Window::PumpEvents();
        SetScreenSize(Window::Size());
    };
    SetScreenSize(Window::Size());
    setup.EachFrame(FramePhase::Input, takeEvents, -1);
    setup.EachFrame(FramePhase::Draw, [this] {
        Draw();
        Window::Present();
        NoteNewScene();
    });
}

void Display::NoteNewScene() {
    if (m_shownScene == SceneLoader::CurrentName()) return;
    m_shownScene = SceneLoader::CurrentName();
    Log::Info("[Display] Showing the scene {}", m_shownScene);
}

Graphics& Display::Draw(DrawMode mode) {
    if (!m_graphics) {
        std::string problem;
        m_graphics = Graphics::Create(problem);
        if (!m_graphics) throw std::runtime_error(problem);
        Log::Info("[Display] Drawing with {}", m_graphics->DeviceName());
    }
    m_graphics->DrawFrame(Window::Size(), mode);
    return *m_graphics;
}

} // namespace pimlet
