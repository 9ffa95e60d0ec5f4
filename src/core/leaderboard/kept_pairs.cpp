#include "core/leaderboard/kept_pairs.h"

#include <algorithm>
#include <limits>

namespace pimlet {

void KeepPair(std::vector<KeptPair>& pairs, KeptPair pair, bool proven, size_t most) {
    const auto known = std::ranges::find(pairs, pair.Token, &KeptPair::Token);
    pair.Proofs = 0;
    if (known != pairs.end()) {
        pair.Proofs = known->Proofs;
        pairs.erase(known);
    }
    if (proven && pair.Proofs < std::numeric_limits<int32_t>::max()) ++pair.Proofs;
    pairs.insert(pairs.begin(), std::move(pair));
    while (pairs.size() > std::max<size_t>(most, 1)) {
        // From the back, so that of the pairs proven equally often the oldest goes; never the one just kept.
        auto least = std::prev(pairs.end());
        for (auto it = least; it != pairs.begin(); --it) {
            if (it->Proofs < least->Proofs) least = it;
        }
        pairs.erase(least);
    }
}

void OrderForAddress(std::vector<KeptPair>& pairs, std::string_view address) {
    std::ranges::stable_partition(pairs, [&](const KeptPair& pair) { return pair.Address == address; });
}

} // namespace pimlet
