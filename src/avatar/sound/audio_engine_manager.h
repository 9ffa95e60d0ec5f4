// Where the town's sound set-up keeps hold of the concert stage, whose music leads the mix while a concert plays.
// It does nothing by itself.
#pragma once

#include "engine/net/net_component.h"

namespace pimlet {

class AudioEngineManager : public Component {
public:
    void Describe(Fields& fields) override;

    // The concert's stage manager, or null in a world without a stage.
    NetComponent* StageManager() const { return m_stageManager.Get(); }

private:
    Ref<NetComponent> m_stageManager;
};

} // namespace pimlet
