/*
 * Computes concert times, playlists and network dates, and paces joiners and the server's stage
 * checks.
 */
#include "events/concert/concert_schedule.h"

#include <numeric>

#include "engine/audio/audio.h"
#include "engine/net/net_time.h"

namespace pimlet {
namespace {

constexpr int MINUTES_BETWEEN_CONCERTS = 30;
constexpr uint32_t TICKS_BETWEEN_CHECKS = 30;
constexpr double DATE_TICKS_PER_SECOND = 1e7;
constexpr double SECONDS_BEFORE_1970 = 62'135'596'800;

} // namespace

DateTime NextConcertAfter(DateTime utc) {
    // At 14:10 this adds 20 minutes; at 14:30 it adds a full 30, so the result is later than the
    // date given.
    return utc + (MINUTES_BETWEEN_CONCERTS - utc.ToCalendar().minute % MINUTES_BETWEEN_CONCERTS) * SECONDS_PER_MINUTE;
}

std::deque<int> DrawPlaylist(int songCount, int wanted, float bonusProbability, Random& random) {
    std::deque<int> playlist(songCount);
    std::iota(playlist.begin(), playlist.end(), 0);
    random.Shuffle(playlist);
    // Wanting 10 of 4 songs gives 4, and a negative wish none. The bonus comes after the cut, so
    // it can make the list one longer than wanted.
    playlist.resize(std::clamp(wanted, 0, songCount));
    if (random.Chance(bonusProbability)) playlist.push_back(BONUS_MUSIC_INDEX);
    return playlist;
}

int64_t ToTicks(DateTime date) {
    // In two parts, since a double cannot hold the sum to the tick.
    return std::llround(date.seconds * DATE_TICKS_PER_SECOND) +
           std::llround(SECONDS_BEFORE_1970 * DATE_TICKS_PER_SECOND);
}

DateTime FromTicks(int64_t ticks) {
    // Present-day tick counts exceed what a double holds exactly, so the way back is good only to
    // some microseconds.
    return {static_cast<double>(ticks) / DATE_TICKS_PER_SECOND - SECONDS_BEFORE_1970};
}

Routine WaitForAudio() {
    while (Audio::IsLoading()) co_await NextFrame();
    co_await NextFrame();
    co_await NextFrame();
}

bool StageCheckTimer::IsDue(const NetTime& time) {
    const uint32_t period = time.Tick() / TICKS_BETWEEN_CHECKS;
    // Going from tick 29 to 61 changes the period from 0 to 2 and is due once; asking again at 62
    // is not.
    return std::exchange(m_period, period) != period;
}

} // namespace pimlet
