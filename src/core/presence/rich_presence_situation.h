// What the local player is doing, and the interface of anything that can tell.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/base/enum_names.h"

namespace pimlet {

class NetworkedPimlet;

enum class RichPresenceSituation : int32_t {
    MainMenu = 0,
    Exploring = 10,
    Alone = 20,
    Tutorial = 30,
    Church = 40,
    Football = 50,
    Tower = 60,
    Flying = 70,
    Concert = 80,
    ConcertQuell = 90,
    SoloRace = 100,
    QuizSpectating = 110,
    RaceFinished = 120,
    MultiRace = 130,
    QuizPlaying = 140,
    Afk = 150,
    PimletHouse = 160,
    OnlyUp = 170,
    HouseHome = 180,
    HouseVisit = 190,
    ApartmentHallway = 200,
};

template <>
inline constexpr int ENUM_LIMIT<RichPresenceSituation> = 201;

struct RichPresence {
    RichPresenceSituation situation;
    int32_t argument = 0; // its meaning depends on the situation
};

class IRichPresenceSource {
public:
    // Nothing when this source does not apply to the avatar now.
    virtual std::optional<RichPresence> TryGetPresence(const NetworkedPimlet& avatar) const = 0;

protected:
    ~IRichPresenceSource() = default;
};

} // namespace pimlet
