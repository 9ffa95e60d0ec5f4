// The letter keys by where they sit on the keyboard, whatever its layout prints on them.
#pragma once

#include "engine/input/input.h"

namespace pimlet::TypedLetterKeys {

inline bool GetLetterDown(char letter) {
    return LetterKey(letter) != Key::None && Input::Pressed(LetterKey(letter));
}

} // namespace pimlet::TypedLetterKeys
