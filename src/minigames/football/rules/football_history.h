// Where the server's ball has just been, for judging a touch that was made a moment ago.
#pragma once

#include <array>
#include <optional>

#include "minigames/football/rules/football_ball_state.h"

namespace pimlet {

class FootballHistory {
public:
    static constexpr int HISTORY_SIZE = 64;

    void Push(double time, const FootballBallState& state) {
        m_historyHead = (m_historyHead + 1) % HISTORY_SIZE;
        m_historyCount = std::min(m_historyCount + 1, HISTORY_SIZE);
        m_entries[m_historyHead] = {time, state};
    }

    // Drops what a touch at this time has undone.
    void ForgetFrom(double time) {
        for (; m_historyCount > 0 && m_entries[m_historyHead].time >= time; --m_historyCount)
            m_historyHead = IndexAt(1);
    }

    // Empty for a time before everything that is remembered.
    std::optional<Vec3> Sample(double time) const {
        for (int age = 0; age < m_historyCount; ++age) {
            const auto& [then, state] = m_entries[IndexAt(age)];
            if (then <= time) return state.Position + state.Velocity * static_cast<float>(time - then);
        }
        return std::nullopt;
    }

private:
    struct Entry {
        double time = 0;
        FootballBallState state;
    };

    int IndexAt(int age) const { return (m_historyHead - age + HISTORY_SIZE) % HISTORY_SIZE; }

    std::array<Entry, HISTORY_SIZE> m_entries;
    int m_historyHead = 0;
    int m_historyCount = 0;
};

} // namespace pimlet
