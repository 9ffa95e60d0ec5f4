// On the root of every spawned piece, so that the editor can tell what it has hit.
#pragma once

#include "engine/scene/component.h"

namespace pimlet {

class HouseFurniture : public Component {
public:
    // The box colliders of this child follow the piece's shape more closely than the footprint on its root.
    static constexpr std::string_view BODY_CHILD = "Body";

    bool HasBody() const { return Object().FindChild(BODY_CHILD) != nullptr; }

    int16_t CatalogId = 0;
    // Its place in the layout that it was spawned for, or -1.
    int Index = -1;
};

} // namespace pimlet
