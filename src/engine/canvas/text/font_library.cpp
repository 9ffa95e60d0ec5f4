#include "engine/canvas/text/font_library.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <unordered_map>

#include "engine/base/log.h"

namespace pimlet {
namespace {

constexpr std::string_view FONT_FOLDER = "/usr/share/fonts/truetype/";
constexpr const char* ICON_NAMES = "/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss";

enum FaceId : uint8_t { REGULAR, BOLD, ITALIC, BOLD_ITALIC, HEADING, JAPANESE, SYMBOLS, EMOJI, ICONS, FACE_COUNT };

struct FaceFile {
    const char* path;
    bool bold;
    bool italic;
};

constexpr std::array<FaceFile, FACE_COUNT> FACE_FILES{{
    {"open-sans/OpenSans-Regular.ttf", false, false},
    {"open-sans/OpenSans-Bold.ttf", true, false},
    {"open-sans/OpenSans-Italic.ttf", false, true},
    {"open-sans/OpenSans-BoldItalic.ttf", true, true},
    {"comfortaa/Comfortaa-Bold.ttf", false, false},
    {"motoya-l-maruberi/MTLmr3m.ttf", false, false},
    {"dejavu/DejaVuSans.ttf", false, false},
    {"ancient-scripts/Symbola_hint.ttf", false, false}, // emoji, in outline: a player's text is drawn in one colour
    {"material-design-icons-iconfont/MaterialIcons-Regular.ttf", true, true},
}};

// The faces to try, in order. The Japanese face has arrows and stars too, but a full em wide, so symbols go first.
// The emoji come last, from a face that has nearly every pictograph.
std::array<FaceId, 5> FallbackChain(Typeface typeface, char32_t code) {
    const auto body = static_cast<FaceId>((typeface.bold ? BOLD : REGULAR) + (typeface.italic ? ITALIC : REGULAR));
    const FaceId first = typeface.font == Font::Icons ? ICONS : typeface.font == Font::Heading ? HEADING : body;
    if (code >= 0x1F000) return {first, EMOJI, SYMBOLS, body, JAPANESE};
    if (code >= 0x2E80) return {first, JAPANESE, body, SYMBOLS, EMOJI};
    return {first, body, SYMBOLS, JAPANESE, EMOJI};
}

std::map<std::string, char32_t, std::less<>> ReadIconNames() {
    std::map<std::string, char32_t, std::less<>> icons;
    std::ifstream file(ICON_NAMES);
    for (std::string line; std::getline(file, line);) {
        char name[64];
        unsigned code = 0;
        if (std::sscanf(line.c_str(), " \"%63[^\"]\": %x", name, &code) == 2) icons.emplace(name, code);
    }
    if (icons.empty()) Log::Error("[Canvas] Cannot read the icon names in {}", ICON_NAMES);
    return icons;
}

} // namespace

struct FontLibrary::State {
    FT_Library library = nullptr;
    std::array<std::optional<FT_Face>, FACE_COUNT> faces; // holds null for a file that would not open
    std::unordered_map<uint32_t, Glyph> glyphs;
    std::unordered_map<uint32_t, uint32_t> outlineIds;
    std::optional<std::map<std::string, char32_t, std::less<>>> icons;

    FT_Face Face(uint8_t id) {
        if (faces[id]) return *faces[id];
        const std::string path = std::string(FONT_FOLDER) + FACE_FILES[id].path;
        FT_Face face = nullptr;
        if (FT_New_Face(library, path.c_str(), 0, &face) != 0) Log::Error("[Canvas] Cannot open the font {}", path);
        return *(faces[id] = face);
    }

    Glyph Load(Typeface typeface, char32_t code) {
        Glyph glyph;
        for (FaceId id : FallbackChain(typeface, code)) {
            if (FT_Face face = Face(id); face && (glyph.index = FT_Get_Char_Index(face, code)) != 0) {
                glyph.face = id;
                break;
            }
        }
        glyph.thicken = (typeface.bold || typeface.font == Font::Heading) && !FACE_FILES[glyph.face].bold;
        glyph.slant = typeface.italic && !FACE_FILES[glyph.face].italic;
        const auto nextId = static_cast<uint32_t>(outlineIds.size());
        glyph.id = outlineIds.try_emplace(glyph.index << 8 | glyph.face, nextId).first->second;
        if (FT_Face face = Face(glyph.face)) {
            FT_Fixed advance = 0;
            FT_Get_Advance(face, glyph.index, FT_LOAD_NO_SCALE, &advance);
            glyph.advance = static_cast<float>(advance) / face->units_per_EM;
        }
        return glyph;
    }
};

FontLibrary& FontLibrary::Get() {
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary() : m_state(std::make_unique<State>()) {
    FT_Init_FreeType(&m_state->library);
}

FontLibrary::~FontLibrary() {
    FT_Done_FreeType(m_state->library);
}

Glyph FontLibrary::Find(Typeface typeface, char32_t code) {
    const uint32_t key = code << 4 | static_cast<uint32_t>(typeface.font) << 2 | typeface.bold << 1 | typeface.italic;
    auto [entry, isNew] = m_state->glyphs.try_emplace(key);
    if (isNew) entry->second = m_state->Load(typeface, code);
    return entry->second;
}

float FontLibrary::Kerning(const Glyph& left, const Glyph& right) const {
    FT_Face face = left.face == right.face ? m_state->Face(left.face) : nullptr;
    FT_Vector kerning{};
    if (!face || FT_Get_Kerning(face, left.index, right.index, FT_KERNING_UNSCALED, &kerning) != 0) return 0;
    return static_cast<float>(kerning.x) / face->units_per_EM;
}

GlyphBitmap FontLibrary::Rasterise(const Glyph& glyph, int pixelsPerEm) {
    FT_Face face = m_state->Face(glyph.face);
    if (!face || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelsPerEm)) != 0) return {};
    if (FT_Load_Glyph(face, glyph.index, FT_LOAD_RENDER | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return {};

    const FT_Bitmap& source = face->glyph->bitmap;
    GlyphBitmap bitmap{static_cast<int>(source.width), static_cast<int>(source.rows), face->glyph->bitmap_left,
                       face->glyph->bitmap_top, std::vector<uint8_t>(source.width * source.rows)};
    for (int row = 0; row < bitmap.height; ++row) {
        std::copy_n(source.buffer + row * source.pitch, bitmap.width, bitmap.coverage.begin() + row * bitmap.width);
    }
    return bitmap;
}

std::optional<char32_t> FontLibrary::FindIcon(std::string_view name) {
    if (!m_state->icons) m_state->icons = ReadIconNames();
    const auto icon = m_state->icons->find(name);
    return icon == m_state->icons->end() ? std::nullopt : std::optional(icon->second);
}

} // namespace pimlet
