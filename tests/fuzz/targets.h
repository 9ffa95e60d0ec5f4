// Everything that reads bytes from outside, each as a function that libFuzzer can feed.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace pimlet::fuzz {

using Bytes = std::span<const uint8_t>;
using Target = std::function<void(Bytes)>;

inline std::string_view AsText(Bytes bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Takes a length byte and up to that many bytes off the front, so that one input can be several messages.
inline Bytes TakePiece(Bytes& input) {
    const Bytes piece = input.subspan(1, std::min<size_t>(input.front(), input.size() - 1));
    input = input.subspan(1 + piece.size());
    return piece;
}

// Each sets up what it needs, once.
Target MessagesToServer();
Target MessagesToClient();
Target ConsoleLines();
Target Datagrams();
Target RichTexts();
Target SaveFiles();
Target LayoutTexts();

} // namespace pimlet::fuzz
