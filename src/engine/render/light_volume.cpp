/*
 * Keeps enabled volumes listed in the current RenderWorld and turns a volume into the AmbientBox
 * used for lighting. The chosen volume lives in that world too, so each world has its own.
 */
#include "engine/render/light_volume.h"

#include "engine/base/process_wide.h"
#include "engine/content/fields.h"
#include "engine/render/render_world.h"

namespace pimlet {

LightVolume* LightVolume::Current() {
    return RenderWorld::Current().chosenVolume.Get();
}

void LightVolume::SetCurrent(LightVolume* volume) {
    RenderWorld::Current().chosenVolume = volume;
}

Signal<>& LightVolume::Appeared() {
    static ProcessWide<Signal<>> s_appeared;
    return *s_appeared;
}

void LightVolume::Describe(Fields& fields) {
    fields("center", m_center)("size", m_size)("above", m_above)("below", m_below)("sunShare", m_sunShare);
}

Bounds LightVolume::WorldBounds() const {
    return Bounds::Around(m_center, m_size).Transformed(Object().WorldMatrix());
}

AmbientBox LightVolume::ToAmbientBox() const {
    // Maps a cube from -1 to 1 onto the box, hence the half size. The inverse then tells whether a
    // world position is inside.
    const Mat4 toWorld = Object().WorldMatrix() * Compose(m_center, Quat{}, m_size * 0.5f);
    return {glm::inverse(toWorld), m_above, m_below, m_sunShare};
}

void LightVolume::OnEnable() {
    RenderWorld::Current().volumes.emplace_back(this);
    // Comes after the listing, so listeners already find the new volume there.
    Appeared()();
}

void LightVolume::OnDisable() {
    std::erase(RenderWorld::Current().volumes, Ref(this));
}

} // namespace pimlet
