// Which answer lies on which platform. Only the seed travels, so every client must shuffle in exactly this way.
#pragma once

#include <cstdint>
#include <vector>

namespace pimlet {

// For each slot, the index of the answer that it shows.
std::vector<int> ShuffledAnswerOrder(int answerCount, int32_t seed);

} // namespace pimlet
