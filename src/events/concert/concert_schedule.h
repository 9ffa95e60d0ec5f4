// When concerts start and what they play, and the pacing that both kinds of stage share.
#pragma once

#include <deque>

#include "engine/base/date_time.h"
#include "engine/base/random.h"
#include "engine/scene/routine.h"

namespace pimlet {

class NetTime;

inline constexpr int BONUS_MUSIC_INDEX = -1000;
inline constexpr int INVALID_MUSIC_INDEX = -1;

// The next full or half hour. The seconds carry over.
DateTime NextConcertAfter(DateTime utc);

// Up to `wanted` different songs, and by chance the bonus song after them.
std::deque<int> DrawPlaylist(int songCount, int wanted, float bonusProbability, Random& random);

// A date as it crosses the network: in 100 ns since the year 1.
int64_t ToTicks(DateTime date);
DateTime FromTicks(int64_t ticks);

// A joiner waits for this before it asks where the song stands, so that loading does not make the answer stale.
Routine WaitForAudio();

// Lets a server look at its stage once in 30 network ticks, even when a slow frame skips the thirtieth.
class StageCheckTimer {
public:
    bool IsDue(const NetTime& time);

private:
    uint32_t m_period = 0;
};

} // namespace pimlet
