/*
 * Shuffles the answer indices by a seed. Each call seeds a fresh generator that works in whole
 * numbers only, so equal seeds and counts give equal orders on every machine. Changing the warm-up
 * or the sequence of draws would change the layouts.
 */
#include "minigames/quiz/rules/answer_order.h"

#include <array>
#include <cstdlib>
#include <numeric>
#include <utility>

namespace pimlet {
namespace {

// Knuth's subtractive generator: each number is the difference of the 55th and the 24th before it.
class SubtractiveRandom {
public:
    explicit SubtractiveRandom(int32_t seed) {
        int64_t previous = Wrapped(GOLDEN_SEED - std::abs(int64_t{seed})), next = 1;
        m_table.back() = previous;
        for (int i = 1; i < LONG_LAG; ++i) {
            // 21 and 55 share no factor, so the places 20, 41, 7 and so on fill the first 54 once
            // each.
            m_table[SPREAD * i % LONG_LAG - 1] = next;
            previous = std::exchange(next, Wrapped(previous - next));
        }
        // The first numbers still resemble the seed.
        for (int i = 0; i < WARM_UP; ++i) Draw();
    }

    // From 0 to below the limit.
    int Next(int limit) { return static_cast<int>(Draw() * limit / MODULUS); }

private:
    static constexpr int LONG_LAG = 55, SHORT_LAG = 24, SPREAD = 21, WARM_UP = 4 * LONG_LAG;
    static constexpr int64_t MODULUS = 2'147'483'647, GOLDEN_SEED = 161'803'398;

    // The remainder of a negative number is not positive in C++, so -5 has to be lifted to MODULUS
    // - 5.
    static int64_t Wrapped(int64_t value) { return (value % MODULUS + MODULUS) % MODULUS; }

    int64_t Draw() {
        int64_t& oldest = m_table[m_oldest];
        // 31 places past the oldest of 55 lies the number from 24 draws ago.
        oldest = Wrapped(oldest - m_table[(m_oldest + LONG_LAG - SHORT_LAG) % LONG_LAG]);
        m_oldest = (m_oldest + 1) % LONG_LAG;
        return oldest;
    }

    std::array<int64_t, LONG_LAG> m_table{};
    int m_oldest = 0;
};

} // namespace

std::vector<int> ShuffledAnswerOrder(int answerCount, int32_t seed) {
    std::vector<int> order(answerCount);
    std::iota(order.begin(), order.end(), 0);
    SubtractiveRandom random(seed);
    // Each pass settles the last open place, so 4 answers take three draws.
    for (int count = answerCount; count > 1; --count) std::swap(order[random.Next(count)], order[count - 1]);
    return order;
}

} // namespace pimlet
