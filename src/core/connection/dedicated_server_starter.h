// Opens the dedicated server's ports once the main scene has started, and ends the program if that fails.
#pragma once

#include "engine/scene/component.h"

namespace pimlet {

class DedicatedServerStarter : public Component {
private:
    // Its first per-frame step, by when every other component has started.
    void OnUpdate() override;
};

} // namespace pimlet
