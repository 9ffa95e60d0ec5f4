// The window together with what draws into it.
#pragma once

#include <memory>

#include "engine/platform/window.h"
#include "engine/render/graphics.h"

namespace pimlet {

class Setup;

class Display {
public:
    // Throws when there is no display or no OpenGL ES 3.0, with one line that says which.
    explicit Display(const WindowOptions& options);
    ~Display();

    // Makes every frame take the window's events and end in a picture.
    void Install(Setup& setup);

    Graphics& Draw(DrawMode mode = DrawMode::Real);

private:
    void NoteNewScene();

    std::unique_ptr<Graphics> m_graphics;
    std::string m_shownScene;
};

} // namespace pimlet
