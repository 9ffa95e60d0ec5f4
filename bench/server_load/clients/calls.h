// The calls that the honest clients make and listen for, by the component that declares each and its number there.
#pragma once

#include <cstdint>
#include <string_view>

namespace pimlet {

struct CallName {
    std::string_view component;
    uint8_t number;
};

namespace calls {

inline constexpr CallName SPAWN_CHARACTER{"PimletSpawner", 0};
inline constexpr CallName ASK_CHARACTER_DATA{"PimletSpawner", 1};
inline constexpr CallName ASK_TICK_RATE{"SyncTickRate", 0};
inline constexpr CallName ANSWER_TICK_RATE{"SyncTickRate", 1};
inline constexpr CallName ASK_LEADERBOARD{"LeaderboardManager", 0};
inline constexpr CallName LEADERBOARD_TOKEN{"NetworkedPimlet", 1};
inline constexpr CallName INIT_PLAYER{"NetworkedPimlet", 11};
inline constexpr CallName ADD_POINTS{"NetworkedPimlet", 12};
inline constexpr CallName SEND_EMOTE{"ChatManager", 0};
inline constexpr CallName SEND_CHAT{"ChatManager", 1};
inline constexpr CallName SHOW_CHAT{"ChatManager", 9};
inline constexpr CallName VOTE{"PollStation", 0};
inline constexpr CallName SEND_LETTER{"HousingManager", 3};
inline constexpr CallName LETTER_RESULT{"HousingManager", 2};
inline constexpr CallName VISIT_HOUSE{"HousingManager", 10};
inline constexpr CallName CLAIM_HOUSE{"HousingManager", 12};
inline constexpr CallName SAVE_LAYOUT{"HousingManager", 14};
inline constexpr CallName HOUSING_MESSAGE{"HousingManager", 16};
inline constexpr CallName REGISTER_OWNER_KEY{"HousingManager", 17};

} // namespace calls
} // namespace pimlet
