/*
 * Holds a picture's bytes, which come into being when something first asks for them. Reads and
 * writes go through Pixels, which allocates zeros and then runs the painter, if there is one.
 * Write also widens the range of changed rows.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <cassert>

namespace pimlet {

// The range of changed rows starts empty, from the height down to 0, so the first Write's min and
// max set both ends.
Texture::Texture(int width, int height, TextureOptions options)
    : m_width(width), m_height(height), m_options(options), m_firstChangedRow(height) {}

Texture::~Texture() = default;

std::vector<uint8_t>& Texture::Pixels() const {
    if (!m_bytes.empty()) return m_bytes;
    m_bytes.resize(static_cast<size_t>(m_width) * m_height * PixelSize());
    for (int index = 0; m_painter && index < m_width * m_height; ++index) {
        const glm::u8vec4 color = m_painter(index % m_width, index / m_width);
        for (int channel = 0; channel < 4; ++channel) m_bytes[index * 4 + channel] = color[channel];
    }
    return m_bytes;
}

void Texture::Write(int x, int y, int width, int height, std::span<const uint8_t> bytes) {
    const size_t rowSize = static_cast<size_t>(width) * PixelSize();
    assert(x >= 0 && y >= 0 && x + width <= m_width && y + height <= m_height);
    assert(bytes.size() >= rowSize * height);
    for (int row = 0; row < height; ++row) {
        const size_t start = (static_cast<size_t>(y + row) * m_width + x) * PixelSize();
        // Pixels paints a picture that is still unpainted first, so a partial write keeps the
        // painted surroundings.
        std::copy_n(bytes.data() + row * rowSize, rowSize, Pixels().data() + start);
    }
    // Writing rows 2 and 7 leaves the range 2 to 8, end excluded, with the rows between included.
    m_firstChangedRow = std::min(m_firstChangedRow, y);
    m_endChangedRow = std::max(m_endChangedRow, y + height);
}

void Texture::SetPixel(int x, int y, glm::u8vec4 color) {
    const uint8_t bytes[] = {color.r, color.g, color.b, color.a};
    Write(x, y, 1, 1, bytes);
}

glm::u8vec4 Texture::Pixel(int x, int y) const {
    const uint8_t* bytes = &Pixels()[(static_cast<size_t>(y) * m_width + x) * PixelSize()];
    if (m_options.format == TextureFormat::Red) return {bytes[0], 0, 0, 255};
    return {bytes[0], bytes[1], bytes[2], bytes[3]};
}

} // namespace pimlet
