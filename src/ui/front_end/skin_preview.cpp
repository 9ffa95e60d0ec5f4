/*
 * Dresses the previewed character by swapping its mesh and hanging the skin's accessory under its
 * head; TryOn plays motion on top of the same change.
 */
#include "ui/front_end/skin_preview.h"

#include "core/catalogues/pimlet_skin_database.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/tween.h"
#include "ui/front_end/menu_extra.h"

namespace pimlet {

void SkinPreview::Wear(const PimletSkinData& skin) {
    if (skin.Mesh) Object().Get<MeshRenderer>()->SetMesh(skin.Mesh);
    if (m_accessory) m_accessory->Destroy();
    m_accessory = skin.Accessory ? &skin.Accessory.Instantiate(Object().FindDescendant("Head")) : nullptr;
}

void SkinPreview::TryOn(const PimletSkinData& skin) {
    Wear(skin);
    // Finishes a bounce that is still running, so that quick changes of skin do not start the next
    // one from a half-scaled body.
    Tween::CompleteAll(&Object());
    Tween::PunchScale(Object(), {0.12f, -0.12f, 0.12f}, 0.4f, 7).Unscaled();
    if (MenuExtra* extra = Object().Get<MenuExtra>()) extra->ShowOff();
}

} // namespace pimlet
