/*
 * Keeps the cursor requests in the order they came, each tied to its owner, and derives two things
 * from the last: the avatar's controls, switched at once on every change, and the mouse capture,
 * brought into line in OnLateUpdate. It also hands out the local avatar.
 */
#include "core/game_manager.h"

#include "avatar/movement/networked_third_person_character.h"
#include "avatar/movement/player_controller.h"
#include "avatar/networked_pimlet.h"
#include "engine/base/application.h"
#include "engine/platform/window.h"

namespace pimlet {

NetworkedPimlet* GameManager::LocalPimlet() {
    return s_instance ? s_instance->OwnedPimlet.Get() : nullptr;
}

void GameManager::Describe(Fields& fields) {
    fields.Required("achievementDataList", m_achievementDataList).Required("emoteDataList", m_emoteDataList);
}

void GameManager::ClaimInstance() {
    Singleton::ClaimInstance();
    // The map is reached without a manager, so entries from before this one are dropped here.
    NetworkedPimlet::ClientIdToPimlets().clear();
}

bool GameManager::IsCursorLocked() const {
    return !m_cursorOwnerLockStates.empty() && m_cursorOwnerLockStates.back().LockState;
}

void GameManager::AddCursorLock(bool lockCursor, const Component* owner) {
    // One request for each owner, as RemoveCursorLock finds a request by its owner alone.
    if (std::ranges::count(m_cursorOwnerLockStates, Ref(owner), &OwnerLockState::Owner) > 0) {
        return Log::Error("Attempt to add lock again for object {}", owner->Object().Name());
    }
    m_cursorOwnerLockStates.push_back({owner, lockCursor});
    LockControls(!IsCursorLocked());
}

void GameManager::RemoveCursorLock(const Component* owner) {
    const auto request = std::ranges::find(m_cursorOwnerLockStates, Ref(owner), &OwnerLockState::Owner);
    if (request == m_cursorOwnerLockStates.end()) {
        return Log::Error("Attempt to remove lock for object {}. No lock was found.", owner->Object().Name());
    }
    // The request may lie anywhere in the stack. With A free, B locked and C free, removing B
    // changes nothing, while removing C makes B's lock decide again.
    m_cursorOwnerLockStates.erase(request);
    LockControls(!IsCursorLocked());
}

void GameManager::LockControls(bool lockControls) {
    if (!OwnedPimlet) return;
    OwnedPimlet->Controller().SetEnabled(!lockControls);
    // With the controller off, nothing else here would clear the last direction, and the avatar
    // could go on walking.
    if (lockControls) OwnedPimlet->Character().SetMovementDirection({});
}

// Once a frame, so that a page swap's requests, which come and go within one, do not jerk the pointer about.
void GameManager::OnLateUpdate() {
    const bool capture = IsCursorLocked() && !Application::IsMobile();
    if (capture != Window::IsMouseCaptured()) Window::SetMouseCaptured(capture);
}

} // namespace pimlet
