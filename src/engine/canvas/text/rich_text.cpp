/*
 * Reads the marked-up source once, from left to right, into a flat list of characters that point
 * into a list of looks. At a `<` the parser first tries a tag. One that it takes changes the open
 * values or emits a sprite, and one that it refuses prints character by character. Values that
 * nest sit in stacks, while the alpha, the pending jump and the noparse state are single values.
 * Literal writes source for this same parser, so its escapes must change together with the
 * parser's.
 */
#include "engine/canvas/text/rich_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "engine/base/text.h"
#include "engine/canvas/text/inline_sprite.h"

namespace pimlet {
namespace {

// Counts the angle brackets. It bounds the search for a closing bracket, so a text full of `<`
// does not scan its whole rest at each one.
constexpr size_t MAX_TAG_LENGTH = 96;
constexpr float MAX_RISE = 0.5f, MAX_CELL_WIDTH = 1.2f, MAX_DISTANCE_EMS = 40;
constexpr std::string_view END_OF_NO_PARSE = "</noparse>";

// Takes just the first code point of the capital form, so one source character stays one character
// with one offset.
char32_t Capital(char32_t code) {
    return DecodeUtf8(ToUpper(EncodeUtf8({&code, 1}))).front();
}

std::string_view Unquote(std::string_view value) {
    const bool quoted = value.size() >= 2 && value.front() == '"' && value.back() == '"';
    return quoted ? value.substr(1, value.size() - 2) : value;
}

std::optional<Color> ParseColor(std::string_view value) {
    constexpr std::pair<std::string_view, std::string_view> NAMES[] = {
        {"black", "#000000"}, {"white", "#FFFFFF"},  {"grey", "#9AA3AF"},   {"red", "#FF5050"},   {"green", "#50DC64"},
        {"blue", "#5A8CFF"},  {"yellow", "#FFEB04"}, {"orange", "#FF8000"}, {"purple", "#B464F0"}};
    for (const auto& [name, hex] : NAMES) {
        if (value == name) return Color::Parse(hex);
    }
    return value.starts_with('#') ? Color::Parse(value) : std::nullopt;
}

// A number with its unit: "12", "12px", "1.5em" or "80%".
struct Quantity {
    enum class Unit { Canvas, Em, Percent };
    float number;
    Unit unit;
    bool isSigned;
};

std::optional<Quantity> ParseQuantity(std::string_view value) {
    const bool isSigned = value.starts_with('+') || value.starts_with('-');
    // from_chars reads a minus but not a plus, so the plus goes once the sign is noted.
    if (value.starts_with('+')) value.remove_prefix(1);
    float number = 0;
    // In "1.5em" the number stops before the `e`, as no exponent digits follow. The check for a
    // finite number is needed because from_chars also reads "inf" and "nan".
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc{} || !std::isfinite(number)) return std::nullopt;

    const std::string_view unit(end, value.data() + value.size());
    if (unit.empty() || unit == "px") return Quantity{number, Quantity::Unit::Canvas, isSigned};
    if (unit == "em") return Quantity{number, Quantity::Unit::Em, isSigned};
    if (unit == "%") return Quantity{number, Quantity::Unit::Percent, isSigned};
    return std::nullopt;
}

// The values of one kind of tag that are open. Closing a tag that is not open does nothing.
template <class T>
class Nesting {
public:
    explicit Nesting(T outermost) : m_values{outermost} {}

    T Current() const { return m_values.back(); }
    // Without a value nothing is pushed, and the false travels up to TryTag, so a tag with a bad
    // value prints as text.
    bool Open(const std::optional<T>& value) {
        if (value) m_values.push_back(*value);
        return value.has_value();
    }
    bool Close() {
        if (m_values.size() > 1) m_values.pop_back();
        // Counts as taken even when nothing was open, so a stray closing tag vanishes instead of
        // printing.
        return true;
    }

private:
    // Never empty: the outermost value stays at the bottom, so Current needs no check.
    std::vector<T> m_values;
};

class Parser {
public:
    Parser(std::string_view source, const TextStyle& style)
        : m_source(source),
          m_size(std::max(style.size, 1e-3f)),
          m_rich(style.rich),
          m_bold(style.bold),
          m_italic(style.italic),
          m_upperCase(style.upperCase) {}

    RichText Run() {
        while (m_at < m_source.size()) {
            if (m_rich && m_source[m_at] == '<' && TryTag()) continue;
            const size_t offset = m_at;
            // Skips the first backslash of a pair and lets the second print, while the offset
            // stays at the first. This holds inside noparse too, which is why Literal doubles
            // them.
            if (m_rich && m_source.substr(m_at).starts_with("\\\\")) ++m_at;
            const char32_t code = NextCodePoint(m_source, m_at);
            Emit(m_upperCase.Current() ? Capital(code) : code, offset);
        }
        // TextLayout falls back on the last look where there is no character, so an empty text, or
        // one of tags alone, needs one too.
        if (m_result.looks.empty()) m_result.looks.push_back(CurrentLook());
        return std::move(m_result);
    }

private:
    bool TryTag() {
        const size_t end = m_source.substr(m_at, MAX_TAG_LENGTH).find('>');
        if (end == std::string_view::npos) return false;
        const std::string tag = ToLower(m_source.substr(m_at, end + 1));
        // Inside noparse only its own closing tag counts, in any letter case, since the tag has
        // been lower-cased by now.
        if (m_literal && tag != END_OF_NO_PARSE) return false;

        const std::string_view body = std::string_view(tag).substr(1, tag.size() - 2);
        if (!(body.starts_with('/') ? Close(body.substr(1)) : Open(body))) return false;
        // Moves only once the tag is taken: a refused tag leaves the place at its `<` for Run to
        // print, and EmitSprite records that place as the sprite's offset.
        m_at += end + 1;
        m_lookChanged = true;
        return true;
    }

    bool Open(std::string_view body) {
        if (body == "b") return m_bold.Open(true);
        if (body == "i") return m_italic.Open(true);
        if (body == "uppercase") return m_upperCase.Open(true);
        // An assignment, not a comparison: it sets the state and reports the tag as taken.
        if (body == "noparse") return m_literal = true;

        const size_t equals = body.find('=');
        if (equals == std::string_view::npos) return false;
        const std::string_view name = body.substr(0, equals), value = Unquote(body.substr(equals + 1));
        if (name == "color") return OpenColor(value);
        if (name == "alpha") return SetAlpha(value);
        if (name == "size") return m_scale.Open(Scale(value));
        if (name == "voffset") return m_rise.Open(Ems(value, -MAX_RISE, MAX_RISE));
        if (name == "mspace") return m_cellWidth.Open(Ems(value, 0, MAX_CELL_WIDTH));
        if (name == "indent") return m_indent.Open(Distance(value));
        if (name == "pos") return SetPosition(value);
        if (name == "align") return OpenAlignment(value);
        if (name == "sprite name") return EmitSprite(value);
        // A link is taken and dropped, so only the text inside it shows.
        return name == "link";
    }

    bool Close(std::string_view name) {
        if (name == "b") return m_bold.Close();
        if (name == "i") return m_italic.Close();
        if (name == "uppercase") return m_upperCase.Close();
        if (name == "color") return m_color.Close();
        if (name == "size") return m_scale.Close();
        if (name == "voffset") return m_rise.Close();
        if (name == "mspace") return m_cellWidth.Close();
        if (name == "indent") return m_indent.Close();
        if (name == "align") return m_alignment.Close();
        if (name == "noparse") m_literal = false;
        return name == "noparse" || name == "link" || name == "pos";
    }

    bool OpenColor(std::string_view value) {
        const auto color = ParseColor(value);
        // The outer optional tells Open that there is a value to push. The inner one is what is
        // stored, where none means no colour set by a tag.
        return color && m_color.Open(std::make_optional(color));
    }

    bool SetAlpha(std::string_view value) {
        // "#80" becomes "#800000", whose red channel is the alpha. "red" fails, as "red0000" is
        // neither a name nor starts with a hash. There is no stack here, so the alpha holds until
        // the next alpha tag.
        const auto color = value.size() == 3 ? ParseColor(std::string(value) + "0000") : std::nullopt;
        if (color) m_alpha = color->r;
        return color.has_value();
    }

    bool SetPosition(std::string_view value) {
        const auto position = Distance(value);
        if (position) m_position = position;
        return position.has_value();
    }

    bool OpenAlignment(std::string_view value) {
        if (value != "left" && value != "center" && value != "right") return false;
        return m_alignment.Open(std::make_optional<std::optional<float>>(value == "left"    ? 0.0f
                                                                         : value == "right" ? 1.0f
                                                                                            : 0.5f));
    }

    // Sizes count from the text's own size, not from the enclosing tag, so nesting cannot multiply them.
    std::optional<float> Scale(std::string_view value) const {
        const auto size = ParseQuantity(value);
        if (!size) return std::nullopt;
        float scale = size->number;
        if (size->unit == Quantity::Unit::Percent) scale /= 100;
        // In a text of size 20, "30" gives 30 / 20 = 1.5, and "+4" gives 4 / 20 + 1 = 1.2. "40"
        // gives 2, which the clamp brings down to 1.5.
        if (size->unit == Quantity::Unit::Canvas) scale = scale / m_size + (size->isSigned ? 1.0f : 0.0f);
        return std::clamp(scale, RichText::MIN_SCALE, RichText::MAX_SCALE);
    }

    // Gives multiples of the text's own size. An em follows the size open when the tag is read: at
    // 150%, "0.2em" gives 0.3. In a text of size 24, "12px" gives 0.5. Percentages are refused,
    // which Distance relies on.
    std::optional<float> Ems(std::string_view value, float least, float most) const {
        const auto length = ParseQuantity(value);
        if (!length || length->unit == Quantity::Unit::Percent) return std::nullopt;
        const float ems = length->number * (length->unit == Quantity::Unit::Em ? m_scale.Current() : 1 / m_size);
        return std::clamp(ems, least, most);
    }

    std::optional<LineDistance> Distance(std::string_view value) const {
        if (const auto ems = Ems(value, 0, MAX_DISTANCE_EMS)) return LineDistance{*ems, 0};
        // Ems has failed, so whatever still parses here is a percentage: "50%" gives a share of
        // 0.5.
        if (const auto percent = ParseQuantity(value)) {
            return LineDistance{0, std::clamp(percent->number / 100, 0.0f, 1.0f)};
        }
        return std::nullopt;
    }

    bool EmitSprite(std::string_view name) {
        if (!InlineSprite::Exists(name)) return false;
        Emit(RichText::SPRITE_CODE, m_at);
        // Set before the name is added, so the size is the index that the name will get.
        m_result.characters.back().sprite = static_cast<int32_t>(m_result.sprites.size());
        m_result.sprites.emplace_back(name);
        return true;
    }

    void Emit(char32_t code, size_t offset) {
        // Looks are written late, so several tags in a row add one look. The flag starts true, so
        // the first character adds a look and the index below cannot wrap.
        if (std::exchange(m_lookChanged, false)) m_result.looks.push_back(CurrentLook());
        m_result.characters.push_back({code, static_cast<uint32_t>(offset),
                                       static_cast<uint32_t>(m_result.looks.size() - 1), -1,
                                       std::exchange(m_position, std::nullopt)});
    }

    TextLook CurrentLook() const {
        // The values fill TextLook by position, so their order must match its fields.
        return {m_scale.Current(),     m_rise.Current(),   m_cellWidth.Current(), m_alpha,           m_color.Current(),
                m_alignment.Current(), m_indent.Current(), m_bold.Current(),      m_italic.Current()};
    }

    std::string_view m_source;
    size_t m_at = 0;
    // Held above zero because Scale and Ems divide by it.
    float m_size;
    bool m_rich;
    bool m_literal = false;
    bool m_lookChanged = true;
    float m_alpha = 1;
    // Waits for the next character, which takes and clears it. Of two jumps in a row, the last
    // counts.
    std::optional<LineDistance> m_position;
    Nesting<bool> m_bold, m_italic, m_upperCase;
    Nesting<float> m_scale{1}, m_rise{0}, m_cellWidth{0};
    Nesting<std::optional<Color>> m_color{std::nullopt};
    Nesting<std::optional<float>> m_alignment{std::nullopt};
    Nesting<LineDistance> m_indent{{}};
    RichText m_result;
};

} // namespace

RichText RichText::Parse(std::string_view source, const TextStyle& style) {
    return Parser(source, style).Run();
}

// Every closing tag in the text is broken in two, so that none can end the quoting.
std::string RichText::Literal(std::string_view text) {
    // In "</b>" the "<" then prints, because the piece up to the next ">" is not exactly the
    // closing tag. The quoting ends, starts again, and "/b>" prints.
    return "<noparse>" + ReplaceAll(ReplaceAll(text, "\\", "\\\\"), "</", "<</noparse><noparse>/") + "</noparse>";
}

std::string RichText::Plain() const {
    std::string plain;
    for (const Character& character : characters) {
        if (character.sprite >= 0) {
            plain += "[" + sprites[static_cast<size_t>(character.sprite)] + "]";
        } else {
            AppendCodePoint(plain, character.code);
        }
    }
    return plain;
}

} // namespace pimlet
