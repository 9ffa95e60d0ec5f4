#include "engine/canvas/text/bidi.h"

#include <utf8proc.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/base/text.h"

namespace pimlet {
namespace {

// A separator (the colon of 10:30, the point of 3.5, a plus or minus) and a terminator (%, $, °) belong to a number
// beside them, and are neutral elsewhere.
enum class Direction : uint8_t { Left, Right, Number, Neutral, Mark, Separator, Terminator };

Direction DirectionOf(char32_t code) {
    switch (utf8proc_get_property(static_cast<utf8proc_int32_t>(code))->bidi_class) {
        case UTF8PROC_BIDI_CLASS_L:
        case UTF8PROC_BIDI_CLASS_LRE:
        case UTF8PROC_BIDI_CLASS_LRO: return Direction::Left;
        case UTF8PROC_BIDI_CLASS_R:
        case UTF8PROC_BIDI_CLASS_AL:
        case UTF8PROC_BIDI_CLASS_RLE:
        case UTF8PROC_BIDI_CLASS_RLO: return Direction::Right;
        case UTF8PROC_BIDI_CLASS_EN:
        case UTF8PROC_BIDI_CLASS_AN: return Direction::Number;
        case UTF8PROC_BIDI_CLASS_NSM: return Direction::Mark;
        case UTF8PROC_BIDI_CLASS_ES:
        case UTF8PROC_BIDI_CLASS_CS: return Direction::Separator;
        case UTF8PROC_BIDI_CLASS_ET: return Direction::Terminator;
        default: return Direction::Neutral;
    }
}

constexpr char32_t LEFT_TO_RIGHT_ISOLATE = 0x2066, RIGHT_TO_LEFT_ISOLATE = 0x2067, FIRST_STRONG_ISOLATE = 0x2068,
                   POP_DIRECTIONAL_ISOLATE = 0x2069;

bool StartsIsolate(char32_t code) {
    return code >= LEFT_TO_RIGHT_ISOLATE && code <= FIRST_STRONG_ISOLATE;
}

// Where the isolate that starts at `begin` ends: at its closing mark, or with the paragraph.
size_t IsolateEnd(std::span<const char32_t> text, size_t begin) {
    int depth = 0;
    for (size_t i = begin; i < text.size(); ++i) {
        if (StartsIsolate(text[i])) ++depth;
        if (text[i] == POP_DIRECTIONAL_ISOLATE && --depth == 0) return i;
    }
    return text.size();
}

bool MayRunRightToLeft(char32_t code) {
    return (code >= 0x0590 && code <= 0x08FF) || (code >= 0xFB1D && code <= 0xFEFF) ||
           (code >= 0x10800 && code <= 0x10FFF) || (code >= 0x1E800 && code <= 0x1EFFF);
}

// The direction of the first letter that has one, passing over what isolates hold.
std::optional<Direction> FirstStrong(std::span<const char32_t> text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (StartsIsolate(text[i])) {
            i = IsolateEnd(text, i);
            continue;
        }
        const Direction direction = DirectionOf(text[i]);
        if (direction == Direction::Left || direction == Direction::Right) return direction;
    }
    return std::nullopt;
}

// The level of a run in a paragraph at `base`: left to right is even, right to left odd.
uint8_t LevelOf(Direction direction, uint8_t base) {
    if (direction == Direction::Right) return 1;
    return base == 0 ? 0 : 2;
}

constexpr std::u32string_view BRACKETS = U"()[]{}";

// A pair of brackets goes one way, as the text inside it: the paragraph's, if any letter inside runs that way, else
// the other, if the letters inside and before the pair run that way.
void ResolveBrackets(std::span<const char32_t> text, uint8_t base, std::span<Direction> directions) {
    const Direction paragraph = base == 1 ? Direction::Right : Direction::Left;
    const Direction other = base == 1 ? Direction::Left : Direction::Right;
    const auto strong = [](Direction direction) {
        return direction == Direction::Number ? Direction::Right : direction;
    };
    std::vector<size_t> open;
    for (size_t close = 0; close < text.size(); ++close) {
        const size_t bracket = BRACKETS.find(text[close]);
        if (bracket == std::u32string_view::npos) continue;
        if (bracket % 2 == 0) {
            open.push_back(close);
            continue;
        }
        const auto match = std::ranges::find_if(open.rbegin(), open.rend(),
                                                [&](size_t at) { return text[at] == BRACKETS[bracket - 1]; });
        if (match == open.rend()) continue;
        const size_t at = *match;
        open.erase(std::next(match).base(), open.end());
        bool hasParagraphs = false, hasOthers = false;
        for (size_t i = at + 1; i < close; ++i) {
            hasParagraphs |= strong(directions[i]) == paragraph;
            hasOthers |= strong(directions[i]) == other;
        }
        if (!hasParagraphs && !hasOthers) continue;
        Direction before = paragraph;
        for (size_t i = at; i > 0; --i) {
            if (const Direction found = strong(directions[i - 1]);
                found == Direction::Left || found == Direction::Right) {
                before = found;
                break;
            }
        }
        directions[at] = directions[close] = hasParagraphs ? paragraph : before == other ? other : paragraph;
    }
}

void ResolveLevelsAt(std::span<const char32_t> text, uint8_t base, std::span<Direction> directions,
                     std::span<uint8_t> levels) {
    ResolveBrackets(text, base, directions);

    // A number runs left to right; among right-to-left letters it sits inside their run.
    std::vector<Direction> context(text.size());
    Direction lastStrong = base == 1 ? Direction::Right : Direction::Left;
    for (size_t i = 0; i < text.size(); ++i) {
        if (directions[i] == Direction::Left || directions[i] == Direction::Right) lastStrong = directions[i];
        context[i] = directions[i] == Direction::Number ? lastStrong : directions[i];
    }
    for (size_t i = 0; i < text.size(); ++i) {
        if (directions[i] == Direction::Number) {
            levels[i] = context[i] == Direction::Right ? 2 : LevelOf(Direction::Left, base);
        } else if (directions[i] != Direction::Neutral) {
            levels[i] = LevelOf(directions[i], base);
        }
    }
    // Neutrals between two runs of one direction take it; any others take the paragraph's.
    for (size_t begin = 0; begin < text.size();) {
        if (directions[begin] != Direction::Neutral) {
            ++begin;
            continue;
        }
        size_t end = begin;
        while (end < text.size() && directions[end] == Direction::Neutral) ++end;
        const Direction paragraph = base == 1 ? Direction::Right : Direction::Left;
        const Direction before = begin > 0 ? context[begin - 1] : paragraph;
        const Direction after = end < text.size() ? context[end] : paragraph;
        const uint8_t level = LevelOf(before == after ? before : paragraph, base);
        std::fill(levels.begin() + static_cast<ptrdiff_t>(begin), levels.begin() + static_cast<ptrdiff_t>(end), level);
        begin = end;
    }
}

// A single separator between two numbers joins them, terminators next to a number join it, and the rest are neutral.
void JoinNumbers(std::span<Direction> directions) {
    const auto isNumber = [&](size_t i) { return i < directions.size() && directions[i] == Direction::Number; };
    for (size_t i = 1; i + 1 < directions.size(); ++i) {
        if (directions[i] == Direction::Separator && isNumber(i - 1) && isNumber(i + 1)) {
            directions[i] = Direction::Number;
        }
    }
    for (size_t begin = 0; begin < directions.size();) {
        size_t end = begin;
        while (end < directions.size() && directions[end] == Direction::Terminator) ++end;
        if (end > begin && ((begin > 0 && isNumber(begin - 1)) || isNumber(end))) {
            std::fill(directions.begin() + static_cast<ptrdiff_t>(begin),
                      directions.begin() + static_cast<ptrdiff_t>(end), Direction::Number);
        }
        begin = std::max(end, begin + 1);
    }
    for (Direction& direction : directions) {
        if (direction == Direction::Separator || direction == Direction::Terminator) direction = Direction::Neutral;
    }
}

void ResolveIsolates(std::span<const char32_t> text, std::span<uint8_t> levels,
                     std::span<const std::pair<size_t, size_t>> isolates);

// `base` is the paragraph's level where its direction is set, else the direction of its first letter that has one.
void ResolveParagraph(std::span<const char32_t> text, std::span<uint8_t> levels, std::optional<uint8_t> base = {}) {
    // What an isolate holds runs its own way, and to the text around it the isolate is as a neutral.
    std::vector<Direction> directions(text.size(), Direction::Neutral);
    std::vector<std::pair<size_t, size_t>> isolates;
    Direction previous = Direction::Neutral;
    for (size_t i = 0; i < text.size(); ++i) {
        if (StartsIsolate(text[i])) {
            isolates.emplace_back(i, IsolateEnd(text, i));
            i = isolates.back().second;
            previous = Direction::Neutral;
            continue;
        }
        Direction direction = DirectionOf(text[i]);
        if (direction == Direction::Mark) direction = previous; // a mark goes the way of its letter
        previous = direction;
        directions[i] = direction;
    }
    JoinNumbers(directions);
    if (!base) base = FirstStrong(text) == Direction::Right ? 1 : 0;
    if (*base == 0 && std::ranges::count(directions, Direction::Right) == 0) {
        std::ranges::fill(levels, *base);
        ResolveIsolates(text, levels, isolates);
        return;
    }
    ResolveLevelsAt(text, *base, directions, levels);
    ResolveIsolates(text, levels, isolates);
}

// Each isolate's text is a paragraph of its own, raised above the level that its marks took among their neighbours,
// so that it turns round with them as one piece.
void ResolveIsolates(std::span<const char32_t> text, std::span<uint8_t> levels,
                     std::span<const std::pair<size_t, size_t>> isolates) {
    for (const auto& [start, end] : isolates) {
        const uint8_t outer = levels[start];
        const std::span<const char32_t> inner = text.subspan(start + 1, end - start - 1);
        const std::span<uint8_t> innerLevels = levels.subspan(start + 1, inner.size());
        const uint8_t base = text[start] == LEFT_TO_RIGHT_ISOLATE     ? 0
                             : text[start] == RIGHT_TO_LEFT_ISOLATE   ? 1
                             : FirstStrong(inner) == Direction::Right ? 1
                                                                      : 0;
        ResolveParagraph(inner, innerLevels, base);
        const uint8_t lift = IsRightToLeft(outer) == IsRightToLeft(base) ? outer - base : outer + 1 - base;
        for (uint8_t& level : innerLevels) level += lift;
        if (end < text.size()) levels[end] = outer;
    }
}

// Arabic letters from hamza to yeh, each with the first of its forms among the presentation forms, in the order
// isolated, final, initial, medial. Two forms mean that the letter joins only to the one before it.
struct ArabicLetter {
    char32_t code;
    char32_t forms;
    uint8_t count;
};

constexpr std::array<std::pair<char32_t, uint8_t>, 36> ARABIC_FORM_COUNTS{{
    {0x0621, 1}, {0x0622, 2}, {0x0623, 2}, {0x0624, 2}, {0x0625, 2}, {0x0626, 4}, {0x0627, 2}, {0x0628, 4}, {0x0629, 2},
    {0x062A, 4}, {0x062B, 4}, {0x062C, 4}, {0x062D, 4}, {0x062E, 4}, {0x062F, 2}, {0x0630, 2}, {0x0631, 2}, {0x0632, 2},
    {0x0633, 4}, {0x0634, 4}, {0x0635, 4}, {0x0636, 4}, {0x0637, 4}, {0x0638, 4}, {0x0639, 4}, {0x063A, 4}, {0x0641, 4},
    {0x0642, 4}, {0x0643, 4}, {0x0644, 4}, {0x0645, 4}, {0x0646, 4}, {0x0647, 4}, {0x0648, 2}, {0x0649, 2}, {0x064A, 4},
}};

constexpr std::array<ArabicLetter, 36> ARABIC_LETTERS = [] {
    std::array<ArabicLetter, 36> letters{};
    char32_t next = 0xFE80;
    for (size_t i = 0; i < letters.size(); ++i) {
        letters[i] = {ARABIC_FORM_COUNTS[i].first, next, ARABIC_FORM_COUNTS[i].second};
        next += ARABIC_FORM_COUNTS[i].second;
    }
    return letters;
}();

constexpr char32_t TATWEEL = 0x0640, LAM = 0x0644;

const ArabicLetter* FindArabic(char32_t code) {
    if (code < ARABIC_LETTERS.front().code || code > ARABIC_LETTERS.back().code) return nullptr;
    const auto* letter = std::ranges::find(ARABIC_LETTERS, code, &ArabicLetter::code);
    return letter == ARABIC_LETTERS.end() ? nullptr : letter;
}

bool JoinsForward(char32_t code) {
    const ArabicLetter* letter = FindArabic(code);
    return code == TATWEEL || (letter && letter->count == 4);
}

bool JoinsBackward(char32_t code) {
    const ArabicLetter* letter = FindArabic(code);
    return code == TATWEEL || (letter && letter->count > 1);
}

bool IsMark(char32_t code) {
    return DirectionOf(code) == Direction::Mark;
}

// The lam-alef ligatures, isolated then final, for alef with madda, with hamza above, with hamza below, and bare.
std::optional<char32_t> LamAlef(char32_t alef) {
    switch (alef) {
        case 0x0622: return 0xFEF5;
        case 0x0623: return 0xFEF7;
        case 0x0625: return 0xFEF9;
        case 0x0627: return 0xFEFB;
        default: return std::nullopt;
    }
}

} // namespace

std::vector<uint8_t> ResolveLevels(std::span<const char32_t> text) {
    std::vector<uint8_t> levels(text.size(), 0);
    // Most texts hold no letter of a script that runs right to left, and are all left to right.
    if (std::ranges::none_of(text, MayRunRightToLeft)) return levels;
    for (size_t begin = 0; begin <= text.size();) {
        size_t end = begin;
        while (end < text.size() && text[end] != U'\n') ++end;
        ResolveParagraph(text.subspan(begin, end - begin), std::span(levels).subspan(begin, end - begin));
        if (end < text.size()) levels[end] = 0;
        begin = end + 1;
    }
    return levels;
}

bool StartsRightToLeft(std::span<const char32_t> paragraph) {
    return FirstStrong(paragraph) == Direction::Right;
}

std::string IsolateDirection(std::string_view text) {
    const std::u32string codes = DecodeUtf8(text);
    if (std::ranges::none_of(codes, MayRunRightToLeft)) return std::string(text);
    std::string isolated;
    AppendCodePoint(isolated, FIRST_STRONG_ISOLATE);
    isolated += text;
    AppendCodePoint(isolated, POP_DIRECTIONAL_ISOLATE);
    return isolated;
}

std::vector<size_t> VisualOrder(std::span<const uint8_t> levels) {
    std::vector<size_t> order(levels.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    if (levels.empty()) return order;
    const uint8_t highest = *std::ranges::max_element(levels);
    uint8_t lowestOdd = UINT8_MAX;
    for (uint8_t level : levels) {
        if (IsRightToLeft(level)) lowestOdd = std::min(lowestOdd, level);
    }
    // From the highest level down to the lowest odd one, every run at that level or above turns round.
    for (int level = highest; level >= lowestOdd && level > 0; --level) {
        for (size_t begin = 0; begin < order.size();) {
            if (levels[order[begin]] < level) {
                ++begin;
                continue;
            }
            size_t end = begin;
            while (end < order.size() && levels[order[end]] >= level) ++end;
            std::reverse(order.begin() + static_cast<ptrdiff_t>(begin), order.begin() + static_cast<ptrdiff_t>(end));
            begin = end;
        }
    }
    return order;
}

char32_t Mirrored(char32_t code) {
    constexpr std::u32string_view pairs = U"()[]{}<>«»‹›";
    const size_t at = pairs.find(code);
    if (at == std::u32string_view::npos) return code;
    return pairs[at ^ 1];
}

std::vector<char32_t> JoinArabic(std::span<const char32_t> text) {
    std::vector<char32_t> shown(text.begin(), text.end());
    const auto neighbour = [&](size_t from, int step) -> char32_t {
        for (auto i = static_cast<ptrdiff_t>(from) + step; i >= 0 && i < std::ssize(text); i += step) {
            if (!IsMark(text[static_cast<size_t>(i)])) return text[static_cast<size_t>(i)];
        }
        return 0;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const ArabicLetter* letter = FindArabic(text[i]);
        if (!letter || shown[i] == 0) continue;
        const bool joinsBefore = JoinsForward(neighbour(i, -1));
        char32_t next = neighbour(i, 1);
        if (text[i] == LAM) {
            if (const auto ligature = LamAlef(next)) {
                shown[i] = *ligature + (joinsBefore ? 1 : 0);
                for (size_t j = i + 1; j < text.size(); ++j) {
                    if (text[j] == next) {
                        shown[j] = 0;
                        break;
                    }
                }
                continue;
            }
        }
        const bool joinsAfter = letter->count == 4 && JoinsBackward(next);
        int form = 0;
        if (letter->count == 2) form = joinsBefore ? 1 : 0;
        if (letter->count == 4) form = joinsBefore ? (joinsAfter ? 3 : 1) : (joinsAfter ? 2 : 0);
        shown[i] = letter->forms + static_cast<char32_t>(form);
    }
    return shown;
}

} // namespace pimlet
