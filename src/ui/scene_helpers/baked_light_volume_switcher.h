// Keeps the light volume that is nearest to the camera in use.
#pragma once

#include "core/singleton.h"

namespace pimlet {

class LightVolume;

class BakedLightVolumeSwitcher : public Singleton<BakedLightVolumeSwitcher> {
public:
    // The start-up step.
    static void Bootstrap();

    // Looks for volumes again, as it does by itself whenever one appears or vanishes.
    static void Refresh();

    // While set, this volume is used wherever the camera is.
    static Ref<LightVolume>& Override();

private:
    void OnStart() override;
    void OnLateUpdate() override;
    LightVolume* Nearest(Vec3 point);

    std::vector<Ref<LightVolume>> m_volumes;
    bool m_dirty = true;
};

} // namespace pimlet
