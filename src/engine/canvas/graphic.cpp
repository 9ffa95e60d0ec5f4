/*
 * Names the fields common to graphics, which Image and Label describe before their own.
 */
#include "engine/canvas/graphic.h"

#include "engine/content/fields.h"

namespace pimlet {

void Shadow::Describe(Fields& fields) {
    fields("color", color)("offset", offset)("blur", blur);
}

void Graphic::Describe(Fields& fields) {
    fields("color", color)("shadow", shadow);
}

} // namespace pimlet
