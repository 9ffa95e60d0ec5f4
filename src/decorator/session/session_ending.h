// The ways out of a decorating session.
#pragma once

namespace pimlet {

enum class SessionEnding { Save, Discard, MoveOut };

} // namespace pimlet
