#include "engine/canvas/text/glyph_atlas.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace pimlet {
namespace {

constexpr int OVERSAMPLE = 2;
constexpr int MARGIN = GlyphAtlas::SPREAD * OVERSAMPLE;
constexpr int SHELF_STEP = 8;
constexpr float FAR = 1e6f;

// Where a cell is in rows of `width` cells, worked out in size_t so that a big grid cannot overflow.
size_t CellIndex(int x, int y, int width) {
    return static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
}

// Squared distances to the nearest seed, as the lower envelope of the parabolas that stand on each cell.
class DistanceGrid {
public:
    DistanceGrid(IVec2 size, float fill) : m_size(size), m_cells(static_cast<size_t>(size.x * size.y), fill) {}

    float& At(int x, int y) { return m_cells[CellIndex(x, y, m_size.x)]; }

    void Spread() {
        for (int x = 0; x < m_size.x; ++x) SpreadLine(&At(x, 0), m_size.x, m_size.y);
        for (int y = 0; y < m_size.y; ++y) SpreadLine(&At(0, y), 1, m_size.x);
    }

private:
    struct Parabola {
        int cell;
        float height;
        float lowestFrom;
    };

    void SpreadLine(float* line, int stride, int count) {
        m_envelope.assign(1, {0, line[0], -FAR * FAR});
        for (int cell = 1; cell < count; ++cell) {
            const float height = line[cell * stride];
            const auto crossing = [&](const Parabola& other) {
                return (height - other.height + float(cell * cell - other.cell * other.cell)) /
                       float(2 * (cell - other.cell));
            };
            while (crossing(m_envelope.back()) <= m_envelope.back().lowestFrom) m_envelope.pop_back();
            m_envelope.push_back({cell, height, crossing(m_envelope.back())});
        }
        size_t lowest = 0;
        for (int cell = 0; cell < count; ++cell) {
            while (lowest + 1 < m_envelope.size() && m_envelope[lowest + 1].lowestFrom < float(cell)) ++lowest;
            const int offset = cell - m_envelope[lowest].cell;
            line[cell * stride] = m_envelope[lowest].height + float(offset * offset);
        }
    }

    IVec2 m_size;
    std::vector<float> m_cells;
    std::vector<Parabola> m_envelope;
};

// The field of an oversampled bitmap as `size` atlas pixels, bottom row first.
std::vector<uint8_t> DistanceField(const GlyphBitmap& bitmap, IVec2 size) {
    DistanceGrid toInk(size * OVERSAMPLE, FAR), toPaper(size * OVERSAMPLE, 0);
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            const uint8_t coverage = bitmap.coverage[CellIndex(x, y, bitmap.width)];
            if (coverage == 0) continue;
            // Partial coverage tells how far the outline passes from the pixel's centre.
            const float outside = 0.5f - coverage / 255.0f;
            toInk.At(x + MARGIN, y + MARGIN) = outside > 0 ? outside * outside : 0;
            toPaper.At(x + MARGIN, y + MARGIN) = coverage == 255 ? FAR : outside < 0 ? outside * outside : 0;
        }
    }
    toInk.Spread();
    toPaper.Spread();

    std::vector<uint8_t> pixels;
    for (int y = size.y - 1; y >= 0; --y) {
        for (int x = 0; x < size.x; ++x) {
            float depth = 0;
            for (int sample = 0; sample < OVERSAMPLE * OVERSAMPLE; ++sample) {
                const int sx = x * OVERSAMPLE + sample % OVERSAMPLE, sy = y * OVERSAMPLE + sample / OVERSAMPLE;
                depth += (std::sqrt(toPaper.At(sx, sy)) - std::sqrt(toInk.At(sx, sy))) / (OVERSAMPLE * OVERSAMPLE);
            }
            const float field = std::clamp(0.5f + depth / (2 * MARGIN), 0.0f, 1.0f);
            pixels.push_back(static_cast<uint8_t>(RoundToInt(field * 255)));
        }
    }
    return pixels;
}

constexpr int COLOUR_MARGIN = 3; // clear pixels round a colour glyph, so that smoothing never reaches its neighbour

// A colour picture shrunk to `size` by averaging what each pixel covers, with a clear margin, bottom row first.
std::vector<uint8_t> Shrink(const GlyphBitmap& bitmap, IVec2 inner, IVec2 size) {
    std::vector<uint8_t> pixels(static_cast<size_t>(size.x * size.y) * 4, 0);
    const float stepX = float(bitmap.width) / float(inner.x), stepY = float(bitmap.height) / float(inner.y);
    for (int y = 0; y < inner.y; ++y) {
        const int top = int(float(y) * stepY), bottom = std::max(top + 1, int(float(y + 1) * stepY));
        for (int x = 0; x < inner.x; ++x) {
            const int left = int(float(x) * stepX), right = std::max(left + 1, int(float(x + 1) * stepX));
            // Averaged with alpha as weight, so that clear pixels lend no colour.
            float sum[4] = {0, 0, 0, 0};
            int count = 0;
            for (int sy = top; sy < std::min(bottom, bitmap.height); ++sy) {
                for (int sx = left; sx < std::min(right, bitmap.width); ++sx, ++count) {
                    const uint8_t* from = &bitmap.coverage[CellIndex(sx, sy, bitmap.width) * 4];
                    const float alpha = from[3] / 255.0f;
                    for (int c = 0; c < 3; ++c) sum[c] += from[c] * alpha;
                    sum[3] += alpha;
                }
            }
            if (count == 0 || sum[3] <= 0) continue;
            const int row = size.y - 1 - (y + COLOUR_MARGIN);
            uint8_t* to = &pixels[CellIndex(x + COLOUR_MARGIN, row, size.x) * 4];
            for (int c = 0; c < 3; ++c) to[c] = static_cast<uint8_t>(std::clamp(sum[c] / sum[3], 0.0f, 255.0f));
            to[3] = static_cast<uint8_t>(RoundToInt(std::clamp(sum[3] / float(count), 0.0f, 1.0f) * 255));
        }
    }
    return pixels;
}

} // namespace

GlyphAtlas::Entry GlyphAtlas::Find(const Glyph& glyph) {
    if (glyph.id >= m_entries.size()) m_entries.resize(glyph.id + 1);
    std::optional<Entry>& entry = m_entries[glyph.id];
    if (!entry) {
        entry = (glyph.colour ? m_colourFull : m_full) ? Entry{} : Add(glyph);
        if (glyph.colour) m_colourIds.push_back(glyph.id);
    }
    if (glyph.colour) ++m_colourDrawn;
    return *entry;
}

void GlyphAtlas::BeginFrame() {
    if (m_full) {
        *this = {};
        return;
    }
    const int drawn = std::exchange(m_colourDrawn, 0);
    // More emoji were shown than the picture holds: drawn smaller, four times as many fit. Letters keep their fields,
    // or a line of emoji would have every letter on the screen drawn afresh. Once few are shown again, as many as
    // would fill a quarter of the picture at twice the size, they come back larger.
    int pixelsPerEm = m_colourPixelsPerEm;
    if (m_colourFull) {
        pixelsPerEm = std::max(SMALLEST_COLOUR_PIXELS_PER_EM, pixelsPerEm / 2);
    } else if (pixelsPerEm < COLOUR_PIXELS_PER_EM) {
        const int cell = pixelsPerEm * 2 * 5 / 4 + 2 * COLOUR_MARGIN; // an emoji is a little wider than an em
        if (drawn * 4 < (COLOUR_SIZE / cell) * (COLOUR_SIZE / cell)) pixelsPerEm *= 2;
    }
    if (pixelsPerEm == m_colourPixelsPerEm && !m_colourFull) return;
    for (uint32_t id : m_colourIds) m_entries[id].reset();
    m_colourIds.clear();
    m_colourShelves.clear();
    m_colour = std::make_shared<Texture>(COLOUR_SIZE, COLOUR_SIZE);
    m_colourPixelsPerEm = pixelsPerEm;
    m_colourFull = false;
}

GlyphAtlas::Entry GlyphAtlas::Add(const Glyph& glyph) {
    const GlyphBitmap bitmap = FontLibrary::Get().Rasterise(glyph, PIXELS_PER_EM * OVERSAMPLE);
    if (bitmap.coverage.empty()) return {};
    if (bitmap.colour) return AddColour(bitmap);

    const IVec2 size = (IVec2(bitmap.width, bitmap.height) + 2 * MARGIN + OVERSAMPLE - 1) / OVERSAMPLE;
    const auto corner = Allocate(size, SIZE, m_shelves);
    if (!corner) {
        m_full = true;
        return {};
    }
    m_texture->Write(corner->x, corner->y, size.x, size.y, DistanceField(bitmap, size));

    const Vec2 topLeft = Vec2(bitmap.left - MARGIN, bitmap.top + MARGIN) / float(PIXELS_PER_EM * OVERSAMPLE);
    const Vec2 ems = Vec2(size) / float(PIXELS_PER_EM);
    return {{topLeft - Vec2(0, ems.y), topLeft + Vec2(ems.x, 0)},
            {Vec2(*corner) / float(SIZE), Vec2(*corner + size) / float(SIZE)}};
}

GlyphAtlas::Entry GlyphAtlas::AddColour(const GlyphBitmap& bitmap) {
    const float scale = float(m_colourPixelsPerEm) / bitmap.pixelsPerEm;
    const IVec2 inner =
        glm::max(IVec2(RoundToInt(float(bitmap.width) * scale), RoundToInt(float(bitmap.height) * scale)), IVec2(1));
    const IVec2 size = inner + 2 * COLOUR_MARGIN;
    const auto corner = Allocate(size, COLOUR_SIZE, m_colourShelves);
    if (!corner) {
        m_colourFull = true;
        return {};
    }
    m_colour->Write(corner->x, corner->y, size.x, size.y, Shrink(bitmap, inner, size));
    // The margin lies outside the picture, in its own proportion.
    const Vec2 pixelEms =
        Vec2(float(bitmap.width) / float(inner.x), float(bitmap.height) / float(inner.y)) / bitmap.pixelsPerEm;
    const Vec2 topLeft = Vec2(float(bitmap.left), float(bitmap.top)) / bitmap.pixelsPerEm +
                         Vec2(-1, 1) * pixelEms * float(COLOUR_MARGIN);
    const Vec2 ems = Vec2(size) * pixelEms;
    return {{topLeft - Vec2(0, ems.y), topLeft + Vec2(ems.x, 0)},
            {Vec2(*corner) / float(COLOUR_SIZE), Vec2(*corner + size) / float(COLOUR_SIZE)}};
}

std::optional<IVec2> GlyphAtlas::Allocate(IVec2 size, int side, std::vector<Shelf>& shelves) {
    const int height = (size.y + SHELF_STEP - 1) / SHELF_STEP * SHELF_STEP;
    auto shelf = std::ranges::find_if(
        shelves, [&](const Shelf& other) { return other.height == height && other.used + size.x <= side; });
    if (shelf == shelves.end()) {
        const int y = shelves.empty() ? 0 : shelves.back().y + shelves.back().height;
        if (y + height > side || size.x > side) return std::nullopt;
        shelf = shelves.insert(shelves.end(), {y, height, 0});
    }
    shelf->used += size.x;
    return IVec2(shelf->used - size.x, shelf->y);
}

} // namespace pimlet
