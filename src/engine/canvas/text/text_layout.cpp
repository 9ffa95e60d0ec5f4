#include "engine/canvas/text/text_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/text/bidi.h"
#include "engine/canvas/text/line_breaks.h"

namespace pimlet {
namespace {

constexpr float TOLERANCE = 1e-3f;        // in ems, so that a text fits the very width that it was measured to need
constexpr float MAX_INDENT_SHARE = 0.25f; // or an indent could leave room for one letter a line
constexpr float BASELINE_SHARE = 0.25f;
constexpr float THICKEN_ADVANCE = 0.03f;
constexpr int SHRINK_STEPS = 6;
constexpr size_t SHORTEST_LAST_LINE = 4; // characters, below which Japanese pulls more down from the line above

Glyph Ellipsis(const TextStyle& style) {
    return FontLibrary::Get().Find({style.font, style.bold, style.italic}, U'…');
}

} // namespace

TextLayout::TextLayout(std::string_view text, const TextStyle& style)
    : m_style(style), m_text(RichText::Parse(text, style)), m_sourceLength(text.size()) {
    for (const std::string& name : m_text.sprites) m_sprites.push_back(InlineSprite::Make(name));
    Shape();
}

void TextLayout::Shape() {
    FontLibrary& fonts = FontLibrary::Get();
    const size_t count = m_text.characters.size();
    m_shaped.assign(count, {});
    std::vector<char32_t> codes(count);
    std::ranges::transform(m_text.characters, codes.begin(), [](const RichText::Character& character) {
        return character.code == U'\t' ? U' ' : character.code;
    });
    const std::vector<uint8_t> levels = ResolveLevels(codes);
    const std::vector<bool> breaks = LineBreaks(codes), starts = ClusterStarts(codes);
    const std::vector<int> scripts = ScriptsOf(codes);
    m_hasRightToLeft = std::ranges::any_of(levels, IsRightToLeft);

    // Each cluster goes to the face that has it whole, so that an emoji sequence stays one picture.
    std::vector<uint8_t> faces(count, 0);
    for (size_t begin = 0; begin < count;) {
        size_t end = begin + 1;
        while (end < count && !starts[end]) ++end;
        const TextLook& look = LookAt(begin);
        const uint8_t face =
            fonts.FaceFor({m_style.font, look.bold, look.italic}, std::span(codes).subspan(begin, end - begin));
        std::fill(faces.begin() + static_cast<ptrdiff_t>(begin), faces.begin() + static_cast<ptrdiff_t>(end), face);
        begin = end;
    }
    for (size_t i = 0; i < count; ++i) {
        m_shaped[i].level = levels[i];
        m_shaped[i].breakBefore = breaks[i];
        m_shaped[i].clusterStart = starts[i];
    }

    // A run shares its face, direction, writing system and weight, and shapes as one.
    const auto sameRun = [&](size_t a, size_t b) {
        const TextLook &first = LookAt(a), &second = LookAt(b);
        return faces[a] == faces[b] && levels[a] == levels[b] && scripts[a] == scripts[b] &&
               first.bold == second.bold && first.italic == second.italic && m_text.characters[b].sprite < 0 &&
               codes[b] != U'\n';
    };
    for (size_t begin = 0; begin < count;) {
        if (m_text.characters[begin].sprite >= 0) {
            const auto& sprite = m_sprites[static_cast<size_t>(m_text.characters[begin].sprite)];
            m_shaped[begin].advance = sprite.advance * LookAt(begin).scale;
            ++begin;
            continue;
        }
        size_t end = begin + 1;
        if (codes[begin] != U'\n') {
            while (end < count && sameRun(begin, end)) ++end;
        }
        ShapeRun(begin, end, faces[begin], codes);
        begin = end;
    }
}

void TextLayout::ShapeRun(size_t begin, size_t end, uint8_t face, std::span<const char32_t> codes) {
    const TextLook& runLook = LookAt(begin);
    const std::vector<ShapedGlyph> glyphs = FontLibrary::Get().Shape(
        {m_style.font, runLook.bold, runLook.italic}, face, codes, begin, end, IsRightToLeft(m_shaped[begin].level));
    for (size_t i = begin; i < end; ++i) m_shaped[i].hidden = true;
    for (const ShapedGlyph& shaped : glyphs) {
        const size_t owner = std::clamp<size_t>(shaped.cluster, begin, end - 1);
        Shaped& character = m_shaped[owner];
        if (character.hidden) {
            character.hidden = false;
            character.firstGlyph = static_cast<uint32_t>(m_glyphs.size());
        } else if (character.firstGlyph + character.glyphCount != m_glyphs.size()) {
            continue; // a cluster's glyphs stand together; a stray one is left out
        }
        ++character.glyphCount;
        m_glyphs.push_back({shaped.glyph, {shaped.offsetX, shaped.offsetY}, shaped.advance});
    }
    for (size_t i = begin; i < end; ++i) {
        Shaped& character = m_shaped[i];
        const TextLook& look = LookAt(i);
        if (character.hidden || IsZeroWidth(m_text.characters[i].code)) {
            character.advance = 0;
            character.glyphCount = 0;
            continue;
        }
        float ems = 0;
        for (uint32_t g = character.firstGlyph; g < character.firstGlyph + character.glyphCount; ++g) {
            ems += m_glyphs[g].advance;
        }
        if (character.glyphCount > 0 && m_glyphs[character.firstGlyph].glyph.thicken) ems += THICKEN_ADVANCE;
        character.advance = (ems + m_style.letterSpacing / 100) * look.scale;
        if (look.cellWidth > 0) {
            character.inset = (look.cellWidth - character.advance) / 2;
            character.advance = look.cellWidth;
        }
    }
}

const TextLook& TextLayout::LookAt(size_t index) const {
    return index < m_text.characters.size() ? m_text.looks[m_text.characters[index].look] : m_text.looks.back();
}

// Where a character starts when the one before it left the pen at `pen`.
float TextLayout::PenBefore(size_t index, float pen, const Line& line, const Block& block) const {
    const float shareOf = std::isfinite(block.width) ? block.width : 0;
    pen = std::max(pen, std::min(LookAt(index).indent.Resolve(block.size, shareOf), block.width * MAX_INDENT_SHARE));
    // Jumps count on a paragraph's first line only, or a string of them could make a line of every letter.
    const auto& position = m_text.characters[index].position;
    if (!position || line.wrapped) return pen;
    const float furthest = block.width - m_shaped[index].advance * block.size;
    return std::max(pen, std::min(position->Resolve(block.size, shareOf), furthest));
}

TextLayout::Line TextLayout::TakeLine(size_t begin, bool wrapped, Block& block) const {
    Line line{.begin = begin, .end = begin, .wrapped = wrapped};
    size_t lastBreak = begin;
    for (float pen = 0; line.end < m_shaped.size(); ++line.end) {
        const char32_t code = m_text.characters[line.end].code;
        if (code == U'\n') break;
        if (m_shaped[line.end].breakBefore) lastBreak = line.end;
        pen = PenBefore(line.end, pen, line, block) + m_shaped[line.end].advance * block.size;
        if (m_style.wrap && pen > block.width + TOLERANCE * block.size && line.end > begin && !IsBreakingSpace(code)) {
            if (lastBreak > begin) {
                line.end = lastBreak;
            } else {
                block.splitsWord = true;
                while (line.end > begin + 1 && !m_shaped[line.end].clusterStart) --line.end;
            }
            break;
        }
    }
    MeasureLine(line, block);
    return line;
}

// Japanese may wrap between any two characters, which can leave a paragraph's last syllables, such as the ます of a
// verb, on a line of their own. Such a wrap moves back to an earlier place where a line may end, so that the last line
// holds a few characters, as long as the line above keeps a few and the last line still fits.
void TextLayout::KeepTheLastLineCompany(Line& line, const Block& block) const {
    const auto& characters = m_text.characters;
    if (line.end >= characters.size() || line.end == line.begin || characters[line.end].code == U'\n') return;
    if (!IsJapaneseBreak(characters[line.end - 1].code, characters[line.end].code)) return;
    size_t paragraphEnd = line.end;
    while (paragraphEnd < characters.size() && characters[paragraphEnd].code != U'\n') ++paragraphEnd;
    const auto shown = [&](size_t from, size_t to) {
        return static_cast<size_t>(std::count_if(characters.begin() + static_cast<ptrdiff_t>(from),
                                                 characters.begin() + static_cast<ptrdiff_t>(to),
                                                 [](const auto& character) { return !IsZeroWidth(character.code); }));
    };
    if (shown(line.end, paragraphEnd) >= SHORTEST_LAST_LINE) return;
    for (size_t at = line.end - 1; at > line.begin && shown(line.begin, at) >= SHORTEST_LAST_LINE; --at) {
        if (!m_shaped[at].breakBefore || shown(at, paragraphEnd) < SHORTEST_LAST_LINE) continue;
        Line last{.begin = at, .end = paragraphEnd, .wrapped = true};
        MeasureLine(last, block);
        if (last.width > block.width + TOLERANCE * block.size) return;
        line.end = at;
        MeasureLine(line, block);
        return;
    }
}

void TextLayout::MeasureLine(Line& line, const Block& block) const {
    const float emptyScale = line.begin == line.end ? LookAt(line.begin).scale : 0;
    line.width = 0;
    line.ascent = ASCENT * emptyScale * block.size;
    line.descent = DESCENT * emptyScale * block.size;
    float pen = 0;
    for (size_t i = line.begin; i < line.end; ++i) {
        const TextLook& look = LookAt(i);
        pen = PenBefore(i, pen, line, block) + m_shaped[i].advance * block.size;
        if (!m_style.wrap || !IsBreakingSpace(m_text.characters[i].code)) line.width = pen;
        line.ascent = std::max(line.ascent, (ASCENT * look.scale + look.rise) * block.size);
        line.descent = std::max(line.descent, (DESCENT * look.scale - look.rise) * block.size);
    }
    if (line.ellipsis) line.width += Ellipsis(m_style).advance * block.size;
}

void TextLayout::MeasureBlock(Block& block) const {
    const float gap = m_style.lineSpacing / 100 * block.size;
    block.extent = {0, -gap};
    for (const Line& line : block.lines) {
        block.extent = {std::max(block.extent.x, line.width), block.extent.y + line.ascent + line.descent + gap};
    }
}

TextLayout::Block TextLayout::Break(float size, float width) const {
    Block block{.lines = {}, .size = size, .width = width};
    bool wrapped = false;
    for (size_t next = 0; next <= m_shaped.size();) {
        Line& line = block.lines.emplace_back(TakeLine(next, wrapped, block));
        if (m_style.wrap) KeepTheLastLineCompany(line, block);
        const size_t end = line.end;
        wrapped = end < m_shaped.size() && m_text.characters[end].code != U'\n';
        next = wrapped ? end : end + 1;
    }
    if (m_style.maxLines > 0 && std::ssize(block.lines) > m_style.maxLines) {
        block.lines.resize(static_cast<size_t>(m_style.maxLines));
        EndWithEllipsis(block.lines.back(), block);
        block.cut = true;
    }
    MeasureBlock(block);
    return block;
}

TextLayout::Block TextLayout::BreakToFit(Vec2 box) const {
    const auto fits = [&](const Block& block) {
        const float slack = TOLERANCE * block.size;
        return !block.splitsWord && !block.cut && block.extent.x <= box.x + slack && block.extent.y <= box.y + slack;
    };
    Block best = Break(m_style.size, box.x);
    if (m_style.minSize <= 0 || m_style.minSize >= m_style.size || fits(best)) return best;

    best = Break(m_style.minSize, box.x);
    float tooLarge = m_style.size;
    for (int step = 0; step < SHRINK_STEPS; ++step) {
        Block attempt = Break((best.size + tooLarge) / 2, box.x);
        if (fits(attempt)) {
            best = std::move(attempt);
        } else {
            tooLarge = attempt.size;
        }
    }
    return best;
}

// The first line always stays, however low the box is.
void TextLayout::Cut(Block& block, float height) const {
    const float slack = TOLERANCE * block.size, gap = m_style.lineSpacing / 100 * block.size;
    bool droppedLines = false;
    while (block.lines.size() > 1 && block.extent.y > height + slack) {
        block.extent.y -= block.lines.back().ascent + block.lines.back().descent + gap;
        block.lines.pop_back();
        droppedLines = true;
    }
    for (Line& line : block.lines) {
        if (line.width <= block.width + slack && !(droppedLines && &line == &block.lines.back())) continue;
        EndWithEllipsis(line, block);
        block.cut = true;
    }
    MeasureBlock(block);
}

void TextLayout::EndWithEllipsis(Line& line, const Block& block) const {
    const float room = block.width - Ellipsis(m_style).advance * block.size;
    size_t end = line.begin;
    for (float pen = 0; end < line.end; ++end) {
        pen = PenBefore(end, pen, line, block) + m_shaped[end].advance * block.size;
        if (pen > room) break;
    }
    while (end > line.begin && end < line.end && !m_shaped[end].clusterStart) --end;
    while (end > line.begin && IsBreakingSpace(m_text.characters[end - 1].code)) --end;
    line.end = end;
    line.ellipsis = true;
    MeasureLine(line, block);
}

Vec2 TextLayout::Measure(float width) const {
    return m_shaped.empty() ? Vec2(0) : Break(m_style.size, width).extent;
}

ArrangedText TextLayout::Arrange(Vec2 box) const {
    Block block = BreakToFit(box);
    if (m_style.overflow == TextOverflow::Ellipsis) Cut(block, box.y);

    ArrangedText result;
    result.size = block.size;
    // A line's box is taller than its letters, so a text may stick out by a descent without anything showing.
    result.overflows =
        block.cut || block.extent.x > box.x + 0.1f * block.size || block.extent.y > box.y + DESCENT * block.size;
    float top = box.y - (box.y - block.extent.y) * VerticalShare(m_style.align);
    if (m_style.align >= Align::BaselineLeft) top = box.y * BASELINE_SHARE + block.lines.front().ascent;
    result.bounds = {{UNLIMITED, top - block.extent.y}, {-UNLIMITED, top}};
    for (const Line& line : block.lines) {
        PlaceLine(line, block, top - line.ascent, result);
        top -= line.ascent + line.descent + m_style.lineSpacing / 100 * block.size;
    }
    return result;
}

// A paragraph that starts right to left starts at the right where its label would start at the left.
bool TextLayout::StartsRightToLeft(const Line& line) const {
    if (!m_hasRightToLeft) return false;
    size_t begin = line.begin;
    while (begin > 0 && m_text.characters[begin - 1].code != U'\n') --begin;
    size_t end = line.end;
    while (end < m_text.characters.size() && m_text.characters[end].code != U'\n') ++end;
    std::vector<char32_t> codes(end - begin);
    for (size_t i = begin; i < end; ++i) codes[i - begin] = m_text.characters[i].code;
    return pimlet::StartsRightToLeft(codes);
}

// The line's characters in the order in which they stand. Spaces that end it belong to the paragraph's direction.
std::vector<size_t> TextLayout::LeftToRight(const Line& line) const {
    std::vector<uint8_t> levels(line.end - line.begin);
    for (size_t i = line.begin; i < line.end; ++i) levels[i - line.begin] = m_shaped[i].level;
    const uint8_t base = StartsRightToLeft(line) ? 1 : 0;
    for (size_t i = line.end; i > line.begin && IsBreakingSpace(m_text.characters[i - 1].code); --i) {
        levels[i - 1 - line.begin] = base;
    }
    std::vector<size_t> order = VisualOrder(levels);
    for (size_t& index : order) index += line.begin;
    return order;
}

void TextLayout::PlaceLine(const Line& line, const Block& block, float baseline, ArrangedText& result) const {
    float share = LookAt(line.begin).alignment.value_or(HorizontalShare(m_style.align));
    if (share == 0 && !LookAt(line.begin).alignment && StartsRightToLeft(line)) share = 1;
    const float left = (block.width - line.width) * share;
    result.bounds.min.x = std::min(result.bounds.min.x, left);
    result.bounds.max.x = std::max(result.bounds.max.x, left + line.width);

    auto& stops =
        result.lines.emplace_back(ArrangedText::Line{baseline + line.ascent, baseline - line.descent, {}}).stops;
    float pen = 0;
    if (!m_hasRightToLeft) {
        for (size_t i = line.begin; i < line.end; ++i) {
            pen = PenBefore(i, pen, line, block);
            if (m_shaped[i].clusterStart) stops.push_back({m_text.characters[i].offset, left + pen});
            PlaceCharacter(i, {left + pen, baseline}, block.size, result.marks);
            pen += m_shaped[i].advance * block.size;
        }
    } else {
        result.lines.back().runsBothWays = true;
        pen = PlaceInVisualOrder(line, block, left, baseline, stops, result.marks);
    }
    stops.push_back({line.end < m_shaped.size() ? m_text.characters[line.end].offset : m_sourceLength, left + pen});
    if (line.ellipsis) {
        const TextLook& look = LookAt(line.end > 0 ? line.end - 1 : 0);
        result.marks.push_back(
            {Ellipsis(m_style), {left + pen, baseline}, Vec2(block.size), 0, look.color, look.alpha});
    }
}

// Where a line holds text that runs right to left, its characters stand in their visual order. Returns where the
// caret stands after the line.
float TextLayout::PlaceInVisualOrder(const Line& line, const Block& block, float left, float baseline,
                                     std::vector<ArrangedText::Stop>& stops, std::vector<TextMark>& marks) const {
    float pen = 0;
    // Each character brings the gap before it, as it would in reading order, so the line keeps its width. A caret
    // stands before a character in reading order: at its left edge, or its right one if it runs right to left.
    // The stops stay in the order of the text.
    const size_t count = line.end - line.begin;
    std::vector<float> gap(count), before(count), after(count), cellLeft(count), cellRight(count);
    for (size_t i = line.begin; i < line.end; ++i) {
        const float at = PenBefore(i, pen, line, block);
        gap[i - line.begin] = at - pen;
        pen = at + m_shaped[i].advance * block.size;
    }
    // A right-to-left paragraph ends at the left: the spaces that end a line hang out there, and the ellipsis
    // of one that is cut short stands there.
    float hanging = 0;
    for (size_t i = line.end; m_style.wrap && i > line.begin && IsBreakingSpace(m_text.characters[i - 1].code); --i) {
        hanging += gap[i - 1 - line.begin] + m_shaped[i - 1].advance * block.size;
    }
    const bool endsAtLeft = StartsRightToLeft(line);
    pen = endsAtLeft ? (line.ellipsis ? Ellipsis(m_style).advance * block.size : 0) - hanging : 0;
    for (size_t i : LeftToRight(line)) {
        cellLeft[i - line.begin] = left + pen;
        pen += gap[i - line.begin];
        PlaceCharacter(i, {left + pen, baseline}, block.size, marks);
        const float end = pen + m_shaped[i].advance * block.size;
        const bool backwards = IsRightToLeft(m_shaped[i].level);
        before[i - line.begin] = left + (backwards ? end : pen);
        after[i - line.begin] = left + (backwards ? pen : end);
        cellRight[i - line.begin] = left + end;
        pen = end;
    }
    // A caret stands against the cluster before it, at the edge where reading it ends, unless that cluster is less
    // deeply embedded than the one after it: then at the edge where reading the one after begins. So every place
    // between two clusters on the screen belongs to just one offset, and the arrows can walk through them all.
    std::vector<uint8_t> levels(count);
    for (size_t i = line.begin; i < line.end; ++i) levels[i - line.begin] = m_shaped[i].level;
    for (size_t i = line.end; i > line.begin && IsBreakingSpace(m_text.characters[i - 1].code); --i) {
        levels[i - 1 - line.begin] = endsAtLeft ? 1 : 0;
    }
    float trailing = 0; // of the cluster before
    std::optional<uint8_t> levelBefore;
    for (size_t i = line.begin; i < line.end; ++i) {
        if (!m_shaped[i].clusterStart) continue;
        // The room of a cluster is that of all its characters.
        size_t at = i - line.begin, last = at;
        while (last + 1 < count && !m_shaped[line.begin + last + 1].clusterStart) ++last;
        float roomLeft = cellLeft[at], roomRight = cellRight[at];
        for (size_t j = at; j <= last; ++j) {
            roomLeft = std::min(roomLeft, cellLeft[j]);
            roomRight = std::max(roomRight, cellRight[j]);
        }
        const bool backwards = IsRightToLeft(levels[at]);
        const float x = levelBefore && *levelBefore >= levels[at] ? trailing : before[at];
        stops.push_back({m_text.characters[i].offset, x, roomLeft, roomRight});
        trailing = backwards ? after[at] : roomRight;
        levelBefore = levels[at];
    }
    // After the last character the caret stands where reading it ends: past a word that runs left to right at the end
    // of a right-to-left paragraph, it is at that word's right, where the next letter typed will stand.
    if (line.ellipsis && endsAtLeft) return 0;
    return line.ellipsis || count == 0 ? pen : trailing - left;
}

void TextLayout::PlaceCharacter(size_t index, Vec2 pen, float size, std::vector<TextMark>& marks) const {
    const RichText::Character& character = m_text.characters[index];
    const TextLook& look = LookAt(index);
    const float em = look.scale * size;
    pen += Vec2(m_shaped[index].inset, look.rise) * size;
    if (character.sprite >= 0) {
        for (const TextMark& mark : m_sprites[static_cast<size_t>(character.sprite)].marks) {
            marks.push_back({mark.glyph, pen + mark.position * em, mark.size * em, mark.radius * em,
                             mark.color ? mark.color : look.color, look.alpha, mark.outlined});
        }
    } else if (!IsBreakingSpace(character.code)) {
        const Shaped& shaped = m_shaped[index];
        for (uint32_t g = shaped.firstGlyph; g < shaped.firstGlyph + shaped.glyphCount; ++g) {
            const PlacedGlyph& placed = m_glyphs[g];
            // A picture in colour keeps its own colours, and takes no outline.
            marks.push_back({placed.glyph, pen + placed.offset * em, Vec2(em), 0,
                             placed.glyph.colour ? std::optional(Color::White()) : look.color, look.alpha,
                             !placed.glyph.colour});
            pen.x += placed.advance * em;
        }
    }
}

} // namespace pimlet
