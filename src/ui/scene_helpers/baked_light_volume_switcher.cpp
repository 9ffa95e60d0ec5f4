/*
 * Gathers the scene's light volumes and chooses one for the camera in every late update. Refresh
 * only marks the list as stale, and the next late update rebuilds it. An override comes before the
 * choice by distance, and with fewer than two volumes or no camera the choice is handed back to
 * the renderer.
 */
#include "ui/scene_helpers/baked_light_volume_switcher.h"

#include "engine/base/application.h"
#include "engine/base/process_wide.h"
#include "engine/render/camera.h"
#include "engine/render/light_volume.h"

namespace pimlet {

void BakedLightVolumeSwitcher::Bootstrap() {
    // A headless process gets no switcher, and a second call leaves the existing one alone.
    if (Application::IsHeadless() || IsInstanced()) return;
    SceneObject::Create("BakedLightVolumeSwitcher").Add<BakedLightVolumeSwitcher>();
}

void BakedLightVolumeSwitcher::Refresh() {
    // Many volumes appearing in one frame merely set the same flag, so they cost one search
    // between them.
    if (IsInstanced()) Instance()->m_dirty = true;
}

Ref<LightVolume>& BakedLightVolumeSwitcher::Override() {
    static ProcessWide<Ref<LightVolume>> s_override;
    return *s_override;
}

void BakedLightVolumeSwitcher::OnStart() {
    LightVolume::Appeared().Connect(this, &BakedLightVolumeSwitcher::Refresh);
}

void BakedLightVolumeSwitcher::OnLateUpdate() {
    if (std::exchange(m_dirty, false)) {
        const std::vector<LightVolume*> found = Scene::FindAll<LightVolume>();
        m_volumes.assign(found.begin(), found.end());
    }
    if (Override()) return LightVolume::SetCurrent(Override().Get());
    // With one volume or none, the renderer's own choice is right.
    const Camera* camera = Camera::Main();
    if (m_volumes.size() < 2 || !camera) return LightVolume::SetCurrent(nullptr);

    const Vec3 eye = camera->Object().Position();
    const LightVolume* current = LightVolume::Current();
    // The current volume stays while the camera is inside its bounds, even if another overlaps it,
    // so the light does not flip back and forth in the overlap.
    if (!current || !current->WorldBounds().Contains(eye)) LightVolume::SetCurrent(Nearest(eye));
}

LightVolume* BakedLightVolumeSwitcher::Nearest(Vec3 point) {
    LightVolume* nearest = nullptr;
    float least = std::numeric_limits<float>::max();
    for (const Ref<LightVolume>& volume : m_volumes) {
        if (!volume || !volume->IsActiveAndEnabled()) {
            // A volume that has gone or been switched off makes the list stale. It is skipped now
            // and the list is rebuilt in the next late update.
            m_dirty = true;
        } else if (const float distance = DistanceSq(volume->WorldBounds().ClosestPoint(point), point);
                   distance < least) {
            least = distance;
            nearest = volume.Get();
        }
    }
    // Null if no listed volume is usable. On equal distances the earlier one in the list wins.
    return nearest;
}

} // namespace pimlet
