/*
 * Switches a body's interpolation as viewers come and go, and supplies the curve for
 * back-and-forth motion.
 */
#include "minigames/watched_body.h"

#include "avatar/networked_pimlet.h"
#include "core/game_manager.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/scene/ease.h"

namespace pimlet {

void WatchedBody::Attach(SceneObject& object) {
    m_body = &object.GetOrAdd<RigidBody>();
    m_body->SetKinematic(true);
    // Distances are measured from this starting place, not from wherever the piece has moved to.
    m_home = object.Position();
}

bool WatchedBody::IsWatched() {
    const auto isNear = [this](const Component* watcher) {
        return watcher && DistanceSq(watcher->Object().Position(), m_home) < RANGE * RANGE;
    };
    const bool isWatched = isNear(GameManager::LocalPimlet()) || isNear(Camera::Main());
    if (std::exchange(m_isWatched, isWatched) != isWatched) m_body->SetInterpolated(isWatched);
    return isWatched;
}

RigidBody* WatchedBody::operator->() const {
    return m_body.Get();
}

float ThereAndBack(float time, float moveTime, float waitTime) {
    const auto travelled = [=](float seconds) { return Eased(Ease::InOutSine, Clamp01(seconds / moveTime)); };
    // With a move of 4 and a wait of 1.5, the second term stays 0 until 5.5. At 7.5 it is 0.5, so
    // the result is 1 - 0.5.
    return travelled(time) - travelled(time - moveTime - waitTime);
}

} // namespace pimlet
