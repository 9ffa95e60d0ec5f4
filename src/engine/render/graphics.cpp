/*
 * Runs one frame from the world's state to the framebuffer. DrawFrame clears the statistics, lets
 * the world fill in the flat elements, renders the snapshots into their textures and only then
 * draws the screen, so that the main view can show this frame's snapshots.
 */
#include "engine/render/graphics.h"

#include "engine/render/camera.h"
#include "engine/render/gpu/pipeline.h"
#include "engine/render/render_world.h"

namespace pimlet {

std::unique_ptr<Graphics> Graphics::Create(std::string& error) {
    if (epoxy_gl_version() < 30) {
        error = "OpenGL ES 3.0 is not available";
        return nullptr;
    }
    // The constructor is private, which rules out make_unique.
    return std::unique_ptr<Graphics>(new Graphics);
}

Graphics::Graphics() : m_pipeline(std::make_unique<Pipeline>()) {}

Graphics::~Graphics() {
    // The pipeline has to go first, while the names it owns are still in use; AbandonAll deals
    // with those left over.
    m_pipeline.reset();
    GlName::AbandonAll();
}

void Graphics::DrawFrame(IVec2 pixels, DrawMode mode) {
    SetScreenSize(pixels);
    RenderWorld& world = RenderWorld::Current();
    m_pipeline->Stats() = {};

    FlatFrame flats{.screenSize = ScreenSize()};
    if (world.flatSource) world.flatSource(flats);
    for (const RenderWorld::Snapshot& snapshot : world.CollectSnapshots()) {
        // A snapshot whose texture has already been released is skipped.
        if (const auto target = snapshot.target.lock()) m_pipeline->DrawToTexture(snapshot.view, *target);
    }

    std::optional<SceneView> view;
    if (const Camera* camera = Camera::Main()) view = world.Gather(*camera, Camera::Aspect());
    m_pipeline->DrawToScreen(view ? &*view : nullptr, flats, mode);
}

std::vector<uint8_t> Graphics::ReadPixels(IVec2 pixels) const {
    const size_t rowSize = static_cast<size_t>(pixels.x) * 4;
    std::vector<uint8_t> bytes(rowSize * pixels.y);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadPixels(0, 0, pixels.x, pixels.y, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    for (int row = 0; row < pixels.y / 2; ++row) {
        // OpenGL returns the bottom row first. Rows trade places in pairs, and the middle one of
        // an odd count stays put.
        std::swap_ranges(&bytes[row * rowSize], &bytes[(row + 1) * rowSize], &bytes[(pixels.y - 1 - row) * rowSize]);
    }
    return bytes;
}

const RenderStats& Graphics::Stats() const {
    return m_pipeline->Stats();
}

std::string Graphics::DeviceName() const {
    return reinterpret_cast<const char*>(glGetString(GL_RENDERER));
}

} // namespace pimlet
