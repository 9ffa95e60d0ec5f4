// The texts that all scoreboards share. Those with a number in them are made once and kept.
#pragma once

#include <string>

namespace pimlet {

class MiniGameTexts {
public:
    static std::string JoinHint();
    static std::string WaitingSlot();
    static std::string Needed(int players);
    static std::string Ready(int players);

    // For when the language changes.
    static void ClearCache();
};

class MiniGameTimeText {
public:
    // 65 seconds read "1:05". Mmss keeps what Format makes for the first ten minutes.
    static std::string Mmss(int seconds);
    static std::string Format(int seconds);
};

} // namespace pimlet
