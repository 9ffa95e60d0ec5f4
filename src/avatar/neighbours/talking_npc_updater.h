// Lets a few neighbours look for the player in each frame, instead of all of them in every frame.
#pragma once

#include "engine/scene/component.h"

namespace pimlet {

class TalkingNPC;

class TalkingNPCUpdater : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnStart() override;
    void OnUpdate() override;

    std::vector<Ref<TalkingNPC>> m_talkingNpcs; // all of the scene's, unless some are named
    int m_countPerFrame = 0;
    size_t m_index = 0;
};

} // namespace pimlet
