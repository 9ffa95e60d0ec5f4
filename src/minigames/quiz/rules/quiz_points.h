// What a game of the quiz pays.
#pragma once

#include <algorithm>
#include <cstdint>

namespace pimlet {

struct QuizPoints {
    // For a lone player who is still standing at the end.
    static constexpr int16_t SOLO_PERFECT_POINTS = 6;
    // A lone player who gets as far as this question earns the achievement.
    static constexpr int SMARTEST_SWORD_SOLO_QUESTION = 6;

    // For a lone player who falls or leaves at that question.
    static constexpr int16_t ForReaching(int question) {
        if (question >= 16) return 3;
        if (question >= 11) return 2;
        return question >= 6 ? 1 : 0;
    }

    static constexpr int16_t GetMultiplayerMaxPoints(int question) {
        if (question >= 11) return 6;
        return question >= 6 ? 3 : 2;
    }

    // A point for each rival outlasted, but a short game pays little however many fell.
    static constexpr int16_t ForSurviving(int eliminatedCount, int question) {
        return static_cast<int16_t>(std::min<int>(eliminatedCount, GetMultiplayerMaxPoints(question)));
    }
};

} // namespace pimlet
