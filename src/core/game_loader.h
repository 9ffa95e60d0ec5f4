// The boot scene's one job: load the main scene in the background, and let it appear once the sound is ready.
#pragma once

#include "engine/scene/component.h"

namespace pimlet {

class GameLoader : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnStart() override { StartRoutine(Load()); }
    Routine Load();

    int m_sceneIndex = 1;
    std::vector<std::string> m_banks;
};

} // namespace pimlet
