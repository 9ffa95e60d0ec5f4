/*
 * Decomposes each character with utf8proc, which also folds case and strips marks, then moves
 * katakana onto hiragana.
 */
#include "engine/base/search_text.h"

#include <utf8proc.h>

#include "engine/base/text.h"

namespace pimlet {

std::string FoldForSearch(std::string_view text) {
    constexpr auto OPTIONS = UTF8PROC_DECOMPOSE | UTF8PROC_COMPAT | UTF8PROC_CASEFOLD | UTF8PROC_STRIPMARK;
    constexpr utf8proc_ssize_t LONGEST_DECOMPOSITION = 18;

    std::string folded;
    for (const char32_t character : DecodeUtf8(text)) {
        utf8proc_int32_t pieces[LONGEST_DECOMPOSITION];
        const auto count =
            utf8proc_decompose_char(static_cast<utf8proc_int32_t>(character), pieces, LONGEST_DECOMPOSITION,
                                    static_cast<utf8proc_option_t>(OPTIONS), nullptr);
        // An error gives a negative count, so the character adds nothing to the result.
        for (utf8proc_ssize_t i = 0; i < std::min(count, LONGEST_DECOMPOSITION); ++i) {
            const auto piece = static_cast<char32_t>(pieces[i]);
            // The two ranges run in parallel, 0x60 apart, so カ (U+30AB) becomes か (U+304B).
            const bool katakana = piece >= U'ァ' && piece <= U'ヶ';
            AppendCodePoint(folded, katakana ? piece - U'ァ' + U'ぁ' : piece);
        }
    }
    return folded;
}

} // namespace pimlet
