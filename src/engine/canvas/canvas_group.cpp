/*
 * Ties the group's settings to the names that content gives them.
 */
#include "engine/canvas/canvas_group.h"

#include "engine/content/fields.h"

namespace pimlet {

void CanvasGroup::Describe(Fields& fields) {
    fields("alpha", alpha)("interactable", interactable)("blocksPointer", blocksPointer);
}

} // namespace pimlet
