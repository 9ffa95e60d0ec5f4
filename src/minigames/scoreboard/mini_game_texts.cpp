/*
 * Builds the shared scoreboard texts and keeps those that contain a small number, so that a
 * repeated request does not format them again. The kept texts hold translated words, so ClearCache
 * must run before they are asked for in another language.
 */
#include "minigames/scoreboard/mini_game_texts.h"

#include <algorithm>
#include <array>

#include "core/localization/l10n.h"
#include "engine/base/process_wide.h"

namespace pimlet {
namespace {

template <int SIZE>
class NumberedTexts {
public:
    std::string Get(int number, std::string (*make)(int)) {
        // A number outside the table still gets its text, but it is made anew on each call: with a
        // SIZE of 64, 0 to 63 are kept.
        if (number < 0 || number >= SIZE) return make(number);
        // An empty entry means not made yet.
        if (m_texts[number].empty()) m_texts[number] = make(number);
        return m_texts[number];
    }
    void Clear() { m_texts = {}; }

private:
    std::array<std::string, SIZE> m_texts;
};

ProcessWide<NumberedTexts<64>> s_needed, s_ready;
ProcessWide<NumberedTexts<600>> s_times;

} // namespace

std::string MiniGameTexts::JoinHint() {
    return L10n::Get(L10n::UI, "board.join_hint");
}

std::string MiniGameTexts::WaitingSlot() {
    return L10n::Get(L10n::UI, "board.waiting_slot");
}

std::string MiniGameTexts::Needed(int players) {
    return s_needed->Get(
        players, [](int count) { return L10n::Format(L10n::UI, "board.players_needed", count) + "\n" + JoinHint(); });
}

std::string MiniGameTexts::Ready(int players) {
    return s_ready->Get(players, [](int count) {
        return L10n::Format(L10n::UI, "board.players_ready", count) + "\n" + L10n::Get(L10n::UI, "board.more_can_join");
    });
}

// s_times stays, as digits and a colon are the same in each language.
void MiniGameTexts::ClearCache() {
    s_needed->Clear();
    s_ready->Clear();
}

std::string MiniGameTimeText::Mmss(int seconds) {
    return s_times->Get(seconds, &Format);
}

std::string MiniGameTimeText::Format(int seconds) {
    // A negative time reads "0:00".
    seconds = std::max(seconds, 0);
    return fmt::format("{}:{:02}", seconds / 60, seconds % 60);
}

} // namespace pimlet
