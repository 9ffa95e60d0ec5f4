// Present only on a phone: it marks the program as mobile, and takes away what a phone has no use for.
#pragma once

#include "engine/scene/component.h"

namespace pimlet {

class MobileManager : public Component {
public:
    static bool IsMobilePlatform();

    void Describe(Fields& fields) override;
    void ApplyMobileOnlySettings();

private:
    void OnCreate() override;

    // Before everything that asks, as it is created, whether this is a phone.
    int StepOrder() const override { return -1000; }

    std::vector<Ref<SceneObject>> m_goToDestroyWebAndroid;
};

} // namespace pimlet
