// The enumerations that the mini-games send. Their order is their form on the wire.
#pragma once

#include <cstdint>

namespace pimlet {

enum class FootballTouchKind : uint8_t { None, Dribble, Block, Trap, Header, Pass, Shot, Reset, Resync };

enum class QuizState : int32_t { IDLE, PREPARATION, STARTING, STARTED, ENDED };
enum class QuizRound : int32_t { INTRO, SHOWING_QUESTION, REVEAL, TRANSITION };

enum class RaceState : int32_t { IDLE, PREPARATION, STARTING, STARTED, ENDED };

} // namespace pimlet
