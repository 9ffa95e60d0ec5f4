// Draws the game. It is the only thing that touches OpenGL, so without one (on a server, or between the scripted
// player's screenshots) every renderer, mesh and texture is plain data.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/render/render_stats.h"

namespace pimlet {

class Pipeline;

// A rehearsal does all of a frame's work but the draw calls, to tell what the game costs from what the driver does.
enum class DrawMode { Real, Rehearsal };

class Graphics {
public:
    // An OpenGL ES 3.0 context must be current, now and for as long as the result lives.
    static std::unique_ptr<Graphics> Create(std::string& error);
    ~Graphics();

    // Draws the main camera's view and the canvases to the context's own framebuffer.
    void DrawFrame(IVec2 pixels, DrawMode mode = DrawMode::Real);

    // The frame just drawn, as RGBA with the top row first.
    std::vector<uint8_t> ReadPixels(IVec2 pixels) const;

    const RenderStats& Stats() const;
    std::string DeviceName() const;

private:
    Graphics();

    std::unique_ptr<Pipeline> m_pipeline;
};

} // namespace pimlet
