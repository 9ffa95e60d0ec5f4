/*
 * Once a frame, gives the local avatar's shadow a full update, then hides, ray-casts or cheaply
 * moves each other shadow by its horizontal distance. m_intervalIndex goes round the frame
 * interval, and a client id picks the turn on which that avatar may cast. Without a local avatar
 * there is nothing to measure from, so the frame is skipped.
 */
#include "avatar/look/blob_shadow_updater.h"

#include "avatar/look/blob_shadow.h"
#include "avatar/networked_pimlet.h"
#include "core/game_manager.h"

namespace pimlet {

void BlobShadowUpdater::Describe(Fields& fields) {
    fields("frameIntervalUpdate", m_frameIntervalUpdate);
    fields("maxDistUpdateSq", m_maxDistUpdateSq)("maxCullDistSq", m_maxCullDistSq);
}

void BlobShadowUpdater::OnStart() {
    // UpdateOther and the turn counter both divide by this, so zero must not get through.
    m_frameIntervalUpdate = std::max(m_frameIntervalUpdate, 1);
    BlobShadow::SetLayerMask(LayerMask::Named({"Default", "Furniture"}));
}

void BlobShadowUpdater::OnLateUpdate() {
    const NetworkedPimlet* local = GameManager::LocalPimlet();
    if (!local) return;
    if (BlobShadow* shadow = local->Shadow()) {
        shadow->SetVisible(true); // a pooled avatar may last have been a distant one
        shadow->CustomUpdate();
    }
    for (const auto& [clientId, other] : NetworkedPimlet::ClientIdToPimlets()) {
        if (!other || other.Get() == local || !other->Shadow()) continue;
        UpdateOther(*other->Shadow(), clientId,
                    LengthSq(Horizontal(other->Object().Position() - local->Object().Position())));
    }
    m_intervalIndex = (m_intervalIndex + 1) % m_frameIntervalUpdate;
}

void BlobShadowUpdater::UpdateOther(BlobShadow& shadow, int clientId, float distanceSq) const {
    shadow.SetVisible(distanceSq <= m_maxCullDistSq);
    if (distanceSq > m_maxCullDistSq) return;
    // The ids of bots are negative.
    const int slot = (clientId % m_frameIntervalUpdate + m_frameIntervalUpdate) % m_frameIntervalUpdate;
    // With an interval of 10, id 23 has slot 3 and id -3 has (-3 + 10) % 10 = 7.
    if (slot == m_intervalIndex && distanceSq < m_maxDistUpdateSq) {
        shadow.CustomUpdate();
    } else {
        shadow.LazyUpdate();
    }
}

} // namespace pimlet
