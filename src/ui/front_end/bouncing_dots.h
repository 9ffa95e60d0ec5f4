// Makes its children hop one after another, to say that something is under way.
#pragma once

#include "engine/scene/component.h"

namespace pimlet {

class BouncingDots : public Component {
    void OnUpdate() override;
};

} // namespace pimlet
