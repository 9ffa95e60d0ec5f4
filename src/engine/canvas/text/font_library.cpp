/*
 * Finds glyphs for characters, shapes runs of text and turns glyphs into bitmaps, using FreeType
 * and HarfBuzz on installed font files. Find and Shape both end in State::Make, which fills in a
 * glyph's face, index, id and advance; Rasterise goes back to the font by that face and index.
 * Faces, shapers and icon names are loaded at first use and then kept. Calls share the glyph
 * caches, one shaping buffer and each face's current size, so they have to come one at a time.
 */
#include "engine/canvas/text/font_library.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/base/log.h"

namespace pimlet {
namespace {

constexpr std::string_view FONT_FOLDER = "/usr/share/fonts/truetype/";
constexpr const char* ICON_NAMES = "/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss";

// FallbackChain adds BOLD and ITALIC to reach BOLD_ITALIC, 1 + 2 = 3, so the first four must keep
// their values. An id also has to fit the low eight bits of the keys in outlineIds.
enum FaceId : uint8_t {
    REGULAR,
    BOLD,
    ITALIC,
    BOLD_ITALIC,
    HEADING,
    JAPANESE,
    SYMBOLS,
    EMOJI,
    ICONS,
    COLOUR_EMOJI,
    ARABIC,
    ARABIC_BOLD,
    FACE_COUNT
};

// The flags say that a face needs no artificial thickening or slant. That is why the icons and the
// colour pictures have both set, though they are neither bold nor italic.
struct FaceFile {
    const char* path;
    bool bold;
    bool italic;
};

// Indexed by FaceId, so the rows must follow its order. The paths are relative to FONT_FOLDER.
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
    {"noto/NotoColorEmoji.ttf", true, true},
    {"noto/NotoSansArabic-Regular.ttf", false, false}, // with every letter of Persian and Urdu
    {"noto/NotoSansArabic-Bold.ttf", true, false},
}};

bool IsArabic(char32_t code) {
    return (code >= 0x0600 && code <= 0x06FF) || (code >= 0x0750 && code <= 0x077F) ||
           (code >= 0x08A0 && code <= 0x08FF) || (code >= 0xFB50 && code <= 0xFDFF) ||
           (code >= 0xFE70 && code <= 0xFEFF);
}

// The faces to try, in order. The Japanese face has arrows and stars too, but a full em wide, so symbols go first.
// Pictographs come in colour where the colour face has them, else in outline from a face that has nearly every one.
std::array<FaceId, 6> FallbackChain(Typeface typeface, char32_t code) {
    const auto body = static_cast<FaceId>((typeface.bold ? BOLD : REGULAR) + (typeface.italic ? ITALIC : REGULAR));
    const FaceId first = typeface.font == Font::Icons ? ICONS : typeface.font == Font::Heading ? HEADING : body;
    // The only case in which another face goes ahead of the typeface's own.
    if (IsArabic(code))
        return {
            typeface.bold || typeface.font == Font::Heading ? ARABIC_BOLD : ARABIC, first, body, SYMBOLS, EMOJI, EMOJI};
    // Has to be tested before the lower bound that follows, which these characters would pass too.
    if (code >= 0x1F000) return {first, COLOUR_EMOJI, EMOJI, SYMBOLS, body, JAPANESE};
    // The chain has a fixed length, so a shorter one repeats its last face, which finds nothing
    // new.
    if (code >= 0x2E80) return {first, JAPANESE, body, SYMBOLS, EMOJI, EMOJI};
    return {first, body, SYMBOLS, JAPANESE, EMOJI, EMOJI};
}

std::map<std::string, char32_t, std::less<>> ReadIconNames() {
    std::map<std::string, char32_t, std::less<>> icons;
    std::ifstream file(ICON_NAMES);
    for (std::string line; std::getline(file, line);) {
        char name[64];
        unsigned code = 0;
        // Takes lines that hold a quoted name, a colon and a hexadecimal code, and passes over the
        // rest. The width of 63 leaves room for the closing null in `name`. Of two entries with
        // the same name, the first stays.
        if (std::sscanf(line.c_str(), " \"%63[^\"]\": %x", name, &code) == 2) icons.emplace(name, code);
    }
    if (icons.empty()) Log::Error("[Canvas] Cannot read the icon names in {}", ICON_NAMES);
    return icons;
}

// What a reader sees as an emoji rather than as a letter or a sign: a pictograph drawn as one by default, or any
// character asked to be one by a variation selector, a keycap, a skin tone or a joiner.
bool IsEmojiSequence(std::span<const char32_t> cluster) {
    if (cluster.empty()) return false;
    if (u_hasBinaryProperty(static_cast<UChar32>(cluster[0]), UCHAR_EMOJI_PRESENTATION)) return true;
    // A character that is text by default needs a follower to change that: U+2764 alone is a
    // letter-like sign, but with U+FE0F after it an emoji.
    if (cluster.size() == 1) return false;
    return std::ranges::any_of(cluster.subspan(1), [](char32_t code) {
        return code == 0xFE0F || code == 0x20E3 || code == 0x200D || (code >= 0x1F3FB && code <= 0x1F3FF) ||
               (code >= 0xE0020 && code <= 0xE007F);
    });
}

// A colour face holds its pictures at a few fixed sizes: the first is taken, and the atlas scales it.
GlyphBitmap RasteriseColour(FT_Face face, uint32_t index) {
    // Each failure gives an empty bitmap.
    if (face->num_fixed_sizes <= 0 || FT_Select_Size(face, 0) != 0) return {};
    if (FT_Load_Glyph(face, index, FT_LOAD_COLOR) != 0) return {};
    const FT_Bitmap& source = face->glyph->bitmap;
    if (source.pixel_mode != FT_PIXEL_MODE_BGRA) return {};
    // The last value is the size of the chosen pictures, not the one the caller asked for, so that
    // the scale can be worked out from it.
    GlyphBitmap bitmap{static_cast<int>(source.width),
                       static_cast<int>(source.rows),
                       face->glyph->bitmap_left,
                       face->glyph->bitmap_top,
                       std::vector<uint8_t>(size_t{source.width} * source.rows * 4),
                       true,
                       static_cast<float>(face->size->metrics.y_ppem)};
    for (int row = 0; row < bitmap.height; ++row) {
        // Source rows lie `pitch` bytes apart, which can be more than their pixels take, while the
        // copy is packed tight.
        const uint8_t* from = source.buffer + row * source.pitch;
        uint8_t* to = bitmap.coverage.data() + size_t(row) * size_t(bitmap.width) * 4;
        for (int x = 0; x < bitmap.width; ++x, from += 4, to += 4) {
            // Stored premultiplied, blue first.
            const int alpha = from[3];
            const auto straight = [&](uint8_t value) {
                // Undoes the premultiplying, rounded to nearest: 64 at alpha 128 gives (64 * 255 +
                // 64) / 128 = 128. Alpha 0 would divide by zero, and a colour above its alpha
                // would pass 255.
                return static_cast<uint8_t>(alpha == 0 ? 0 : std::min(255, (value * 255 + alpha / 2) / alpha));
            };
            to[0] = straight(from[2]);
            to[1] = straight(from[1]);
            to[2] = straight(from[0]);
            to[3] = static_cast<uint8_t>(alpha);
        }
    }
    return bitmap;
}

} // namespace

struct FontLibrary::State {
    FT_Library library = nullptr;
    std::array<std::optional<FT_Face>, FACE_COUNT> faces; // holds null for a file that would not open
    // Null until Shaper first needs one, and after that still null for a face that did not open.
    std::array<hb_font_t*, FACE_COUNT> shapers{};
    std::array<float, FACE_COUNT> unitsPerEm{}; // from the face's tables: FreeType has none for a face of pictures
    hb_buffer_t* buffer = hb_buffer_create();
    // By the key that Find packs from the character and the typeface.
    std::unordered_map<uint32_t, Glyph> glyphs;
    // Numbers the outlines 0, 1, 2 and so on as they are met. Typefaces that share a face and
    // index share the id, since thickening and slant are not part of the key.
    std::unordered_map<uint32_t, uint32_t> outlineIds;
    // Unset until the first FindIcon. An empty map counts as read, so a failed reading is not
    // repeated.
    std::optional<std::map<std::string, char32_t, std::less<>>> icons;

    FT_Face Face(uint8_t id) {
        // A null face counts as tried, so a missing file is logged once and not for each
        // character.
        if (faces[id]) return *faces[id];
        const std::string path = std::string(FONT_FOLDER) + FACE_FILES[id].path;
        FT_Face face = nullptr;
        if (FT_New_Face(library, path.c_str(), 0, &face) != 0) Log::Error("[Canvas] Cannot open the font {}", path);
        return *(faces[id] = face);
    }

    // Shaping reads the face's own tables, at a scale of one unit to a font unit.
    hb_font_t* Shaper(uint8_t id) {
        if (shapers[id]) return shapers[id];
        FT_Face face = Face(id);
        if (!face) return nullptr;
        hb_face_t* tables = hb_ft_face_create_referenced(face);
        shapers[id] = hb_font_create(tables);
        const auto units = static_cast<int>(hb_face_get_upem(tables));
        // The font holds its own reference to the tables, so only this function's reference is
        // given up.
        hb_face_destroy(tables);
        hb_font_set_scale(shapers[id], units, units);
        // Filled in only here, so anything that divides by it must have got a shaper for that face
        // first.
        unitsPerEm[id] = static_cast<float>(units);
        return shapers[id];
    }

    bool Has(uint8_t id, char32_t code) {
        FT_Face face = Face(id);
        // FreeType answers 0 for a character that the face lacks.
        return face && FT_Get_Char_Index(face, code) != 0;
    }

    uint8_t FaceFor(Typeface typeface, char32_t code) {
        for (FaceId id : FallbackChain(typeface, code)) {
            if (Has(id, code)) return id;
        }
        // No face has the character, so the first choice stands, and its glyph 0 is shown for what
        // is missing.
        return FallbackChain(typeface, code).front();
    }

    Glyph Make(Typeface typeface, uint8_t face, uint32_t index) {
        Glyph glyph{.index = index, .face = face};
        // Bold and heading text is thickened unless the face is marked as bold. The heading face
        // itself is not marked, so it is thickened too.
        glyph.thicken = (typeface.bold || typeface.font == Font::Heading) && !FACE_FILES[face].bold;
        glyph.slant = typeface.italic && !FACE_FILES[face].italic;
        glyph.colour = face == COLOUR_EMOJI;
        const auto nextId = static_cast<uint32_t>(outlineIds.size());
        // Index 5 in face 2 has the key 5 * 256 + 2 = 1282. The next free number is used only if
        // the key is new; otherwise the earlier id comes back.
        glyph.id = outlineIds.try_emplace(index << 8 | face, nextId).first->second;
        // Without a shaper the glyph keeps its default advance.
        if (hb_font_t* shaper = Shaper(face)) {
            glyph.advance = static_cast<float>(hb_font_get_glyph_h_advance(shaper, index)) / unitsPerEm[face];
        }
        return glyph;
    }

    Glyph Load(Typeface typeface, char32_t code) {
        const uint8_t face = FaceFor(typeface, code);
        return Make(typeface, face, Face(face) ? FT_Get_Char_Index(Face(face), code) : 0);
    }

    // Frees the buffer alone. The shapers and the library have gone by then, as the body of
    // ~FontLibrary runs before m_state is destroyed.
    ~State() { hb_buffer_destroy(buffer); }
};

FontLibrary& FontLibrary::Get() {
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary() : m_state(std::make_unique<State>()) {
    FT_Init_FreeType(&m_state->library);
}

FontLibrary::~FontLibrary() {
    // The shapers read the faces, which go with the library.
    for (hb_font_t*& shaper : m_state->shapers) hb_font_destroy(std::exchange(shaper, nullptr));
    // Closes the faces opened from the library along with it, so none is closed singly.
    FT_Done_FreeType(m_state->library);
}

Glyph FontLibrary::Find(Typeface typeface, char32_t code) {
    // Packs the font in two bits and bold and italic in one each: character 65 in bold with font
    // value 0 gives 65 * 16 + 2 = 1042. A font value above 3 would run into the character's bits.
    const uint32_t key = code << 4 | static_cast<uint32_t>(typeface.font) << 2 | typeface.bold << 1 | typeface.italic;
    auto [entry, isNew] = m_state->glyphs.try_emplace(key);
    // Load adds to outlineIds but not to this map, so the entry stays valid while it is being
    // filled.
    if (isNew) entry->second = m_state->Load(typeface, code);
    return entry->second;
}

uint8_t FontLibrary::FaceFor(Typeface typeface, std::span<const char32_t> cluster) {
    // An empty cluster is treated as a space.
    if (cluster.empty()) return m_state->FaceFor(typeface, U' ');
    // The first character has to be in the colour face; otherwise the cluster goes through the
    // usual chain, by its first character alone.
    if (typeface.font != Font::Icons && IsEmojiSequence(cluster) && m_state->Has(COLOUR_EMOJI, cluster[0])) {
        return COLOUR_EMOJI;
    }
    return m_state->FaceFor(typeface, cluster[0]);
}

std::vector<ShapedGlyph> FontLibrary::Shape(Typeface typeface, uint8_t face, std::span<const char32_t> text,
                                            size_t begin, size_t end, bool rightToLeft) {
    std::vector<ShapedGlyph> shaped;
    hb_font_t* shaper = m_state->Shaper(face);
    if (!shaper || begin >= end) return shaped;
    hb_buffer_t* buffer = m_state->buffer;
    hb_buffer_clear_contents(buffer);
    // The whole text goes in, with the run marked by its offset and length, so that letters at the
    // run's edges take their joined forms from their neighbours. The clusters that come back count
    // from the start of the text, not of the run.
    hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(text.data()), static_cast<int>(text.size()),
                        static_cast<unsigned>(begin), static_cast<int>(end - begin));
    hb_buffer_set_direction(buffer, rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    // Fills in only what is unset, so the direction above stays. The script is guessed from the
    // run's characters, so this follows their adding, and a run should hold one script.
    hb_buffer_guess_segment_properties(buffer);
    // Joiners and variation selectors leave no glyph behind. The edge flags go only to runs that
    // touch the text's ends: of runs 0 to 4 and 4 to 10 in a text of 10, the first has the
    // beginning and the second the end.
    hb_buffer_set_flags(buffer, static_cast<hb_buffer_flags_t>(HB_BUFFER_FLAG_REMOVE_DEFAULT_IGNORABLES |
                                                               (begin == 0 ? HB_BUFFER_FLAG_BOT : 0) |
                                                               (end == text.size() ? HB_BUFFER_FLAG_EOT : 0)));
    hb_shape(shaper, buffer, nullptr, 0);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    // Having a shaper means that this face's units are set. An advance of 512 in a face of 2048
    // units becomes 0.25 em.
    const float unit = 1.0f / m_state->unitsPerEm[face];
    shaped.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        // After shaping, `codepoint` holds a glyph index and no longer a character. Glyphs come
        // from left to right, so in a right-to-left run the clusters fall.
        shaped.push_back({m_state->Make(typeface, face, infos[i].codepoint), infos[i].cluster,
                          static_cast<float>(positions[i].x_advance) * unit,
                          static_cast<float>(positions[i].x_offset) * unit,
                          static_cast<float>(positions[i].y_offset) * unit});
    }
    return shaped;
}

GlyphBitmap FontLibrary::Rasterise(const Glyph& glyph, int pixelsPerEm) {
    FT_Face face = m_state->Face(glyph.face);
    if (!face) return {};
    // Colour pictures ignore pixelsPerEm and report their own size in the bitmap.
    if (glyph.colour) return RasteriseColour(face, glyph.index);
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelsPerEm)) != 0) return {};
    // Unhinted outlines keep their proportions at any size, and a font's embedded bitmaps are
    // passed over. Thickening and slant are not applied here.
    if (FT_Load_Glyph(face, glyph.index, FT_LOAD_RENDER | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return {};

    const FT_Bitmap& source = face->glyph->bitmap;
    GlyphBitmap bitmap{static_cast<int>(source.width),
                       static_cast<int>(source.rows),
                       face->glyph->bitmap_left,
                       face->glyph->bitmap_top,
                       std::vector<uint8_t>(source.width * source.rows),
                       false,
                       static_cast<float>(pixelsPerEm)};
    for (int row = 0; row < bitmap.height; ++row) {
        // One byte of coverage for each pixel, copied row by row to leave out any padding in the
        // source.
        std::copy_n(source.buffer + row * source.pitch, bitmap.width, bitmap.coverage.begin() + row * bitmap.width);
    }
    return bitmap;
}

std::optional<char32_t> FontLibrary::FindIcon(std::string_view name) {
    // The file is read at the first question for an icon, and later ones use the map.
    if (!m_state->icons) m_state->icons = ReadIconNames();
    const auto icon = m_state->icons->find(name);
    return icon == m_state->icons->end() ? std::nullopt : std::optional(icon->second);
}

} // namespace pimlet
