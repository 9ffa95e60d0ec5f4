// Opens the dedicated server's ports once the main scene has started, and ends the program if that fails.
#pragma once

#include "engine/scene/component.h"

namespace pimlet {

class DedicatedServerStarter : public Component {
private:
    void OnStart() override;
    // Last, so that every other component has started before it hears of the server.
    int StepOrder() const override { return 10'000; }
};

} // namespace pimlet
