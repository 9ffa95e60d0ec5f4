// The colours of a scoreboard, and the rules that choose among them.
#pragma once

#include <cstdint>

#include "engine/base/color.h"

namespace pimlet {

class Fields;

enum class BoardTone : int32_t { Idle, Preparing, Starting, Live, Ended };
enum class BoardValueTint : int32_t { Normal, Gold, Dim };

enum class BoardRowKind : uint8_t {
    Hidden,
    Slot,   // a player who has joined
    Ghost,  // a place that is still to be filled
    Rank,   // a ranked player
    Racing, // a racer without a rank yet
    Alive,  // still in play
    Out,    // eliminated
};

struct BoardColors {
    static constexpr Color DefaultCardColor{0.10f, 0.11f, 0.21f, 1};

    void Describe(Fields& fields);

    Color OfTone(BoardTone tone) const;
    Color TintedBackground(BoardTone tone) const;
    Color OfValue(BoardValueTint tint) const;
    Color OfRank(BoardRowKind kind, int number) const;
    Color OfName(BoardRowKind kind, bool isLocal) const;
    Color OfFarDot(BoardRowKind kind, int number) const;
    Color OfFarBar(BoardRowKind kind, bool isLocal) const;

    Color accent{1, 0.42f, 0.36f, 1};
    Color idle{0.62f, 0.68f, 0.84f, 1};
    Color preparing{1, 0.72f, 0.2f, 1};
    Color starting{1, 0.5f, 0.22f, 1};
    Color live{0.3f, 0.86f, 0.55f, 1};
    Color ended{0.72f, 0.55f, 1, 1};
    Color card = DefaultCardColor;
    float stateTintAmount = 0.55f;
    float stateTintDarken = 0.45f;
    Color gold{1, 0.82f, 0.29f, 1};
    Color silver{0.82f, 0.86f, 0.92f, 1};
    Color bronze{0.89f, 0.61f, 0.36f, 1};
    Color rank{0.62f, 0.68f, 0.84f, 1};
    Color slotNumber{0.45f, 0.5f, 0.66f, 1};
    Color dim{0.55f, 0.59f, 0.72f, 1};
    Color localPlayer{1, 0.9f, 0.45f, 1};
};

} // namespace pimlet
