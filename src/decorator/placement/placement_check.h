// Whether the held piece may go down at a spot, and what is in the way if not.
#pragma once

#include "decorator/placement/edited_room.h"
#include "decorator/placement/held_piece.h"

namespace pimlet {

// Doorway lanes first, then what the server accepts, then the shell and the other pieces.
Blockage FindBlockage(const EditedRoom& room, const HeldPiece& held, const PieceSpot& spot);

bool HeldNeedsDoorways(const HeldPiece& held);

} // namespace pimlet
