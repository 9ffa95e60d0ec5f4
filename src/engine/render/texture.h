// A picture that materials and canvases draw with. It is plain memory until it is first drawn, so it
// can be made and written without a graphics context.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/ext/vector_uint4_sized.hpp>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace pimlet {

struct GpuTexture;

enum class TextureFormat {
    Rgba, // four bytes a pixel: sRGB colour and straight alpha
    Red,  // one byte a pixel, for masks and distance fields
};

struct TextureOptions {
    TextureFormat format = TextureFormat::Rgba;
    bool smooth = true;
    bool repeat = false;
    bool mipmaps = false;
};

// Row 0 is the bottom row, at v = 0. A new texture is all zeros.
class Texture {
public:
    Texture(int width, int height, TextureOptions options = {});
    virtual ~Texture();

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const TextureOptions& Options() const { return m_options; }
    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    // Replaces a rectangle, which must lie inside the texture, with tightly packed rows.
    void Write(int x, int y, int width, int height, std::span<const uint8_t> bytes);
    void SetPixel(int x, int y, glm::u8vec4 color);
    glm::u8vec4 Pixel(int x, int y) const;
    std::span<const uint8_t> Bytes() const { return Pixels(); }

    // Gives a new RGBA texture its pixels, but puts the work off until something reads or draws it.
    void PaintWhenNeeded(std::function<glm::u8vec4(int x, int y)> painter) { m_painter = std::move(painter); }

private:
    friend struct GpuTexture;

    std::vector<uint8_t>& Pixels() const;
    int PixelSize() const { return m_options.format == TextureFormat::Rgba ? 4 : 1; }

    int m_width;
    int m_height;
    TextureOptions m_options;
    std::string m_name;
    std::function<glm::u8vec4(int x, int y)> m_painter;
    mutable std::vector<uint8_t> m_bytes;
    int m_firstChangedRow = 0;
    int m_endChangedRow = 0;
    std::shared_ptr<GpuTexture> m_gpu;
};

using TexturePtr = std::shared_ptr<Texture>;

} // namespace pimlet
