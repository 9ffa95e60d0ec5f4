// Casing of member names, and UTF-8 encoding into pooled arrays.
#pragma once

#include <string>
#include <string_view>

#include "transport/util/bytes.h"

namespace nerivo {

// Writes no byte-order mark, and throws std::invalid_argument for a lone surrogate instead of replacing it.
class Utf8Encoding {
public:
    static constexpr size_t GetMaxByteCount(size_t length) { return (length + 1) * 3; }
    void Append(std::u16string_view text, std::vector<uint8_t>& bytes) const;
};

using Utf8EncodingPool = ObjectPool<Utf8Encoding>;

// Letters and digits are those of Unicode, and case changes as it does in every language alike. Text that is not
// UTF-8 is taken a byte at a time.
struct StringExtensions {
    static constexpr int UnsetIndex = -1;

    // In bytes.
    static int GetFirstLetterOrDigitIndex(std::string_view value);

    // "_speed" becomes "Speed".
    static std::string MemberToPascalCase(std::string_view value);

    // "Speed" with the prefix "m_" becomes "m_speed".
    static std::string PascalCaseToMember(std::string_view value, std::string_view prefix);

    // The array's size is the number of bytes written.
    static ByteArray ToBytesNonAllocated(std::u16string_view value);
};

} // namespace nerivo
