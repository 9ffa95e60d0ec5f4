// Keeps every avatar's blob shadow on the ground. The local one casts a ray every frame; the others take turns.
#pragma once

#include "engine/scene/component.h"

namespace pimlet {

class BlobShadow;

class BlobShadowUpdater : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnStart() override;
    void OnLateUpdate() override;

    // After the avatars have been moved for this frame.
    int StepOrder() const override { return 1000; }

    void UpdateOther(BlobShadow& shadow, int clientId, float distanceSq) const;

    int m_frameIntervalUpdate = 10;
    float m_maxDistUpdateSq = 2000;
    float m_maxCullDistSq = 10000;
    int m_intervalIndex = 0;
};

} // namespace pimlet
