// The line icons of the mail interface. Each is drawn white into a small texture at its first use, and then shared.
#pragma once

#include "engine/canvas/sprite.h"

namespace pimlet {

enum class MailIcon { Envelope, Cross, ChevronLeft, Search, Plus, Send, Trash, Tray, Pen, Check, House, Reply };

Sprite SpriteOf(MailIcon icon);

} // namespace pimlet
