/*
 * Filters raw trigger contacts down to avatars and passes them to the hooks that derived triggers
 * override. The local base also watches its visitor, so that an exit is told even when the physics
 * reports none. The character base keeps no state and forwards each contact as it comes.
 */
#include "avatar/world/triggers/avatar_trigger.h"

#include "avatar/movement/networked_third_person_character.h"
#include "avatar/networked_pimlet.h"
#include "avatar/teleport/pimlet_utils.h"

namespace pimlet {
namespace {

NetworkedThirdPersonCharacter* CharacterOnClient(const Collider& collider) {
    const auto* pimlet = collider.Object().Get<NetworkedPimlet>();
    return pimlet && pimlet->IsClient() ? &pimlet->Character() : nullptr;
}

} // namespace

void LocalAvatarTrigger::OnTriggerEnter(Collider& other) {
    NetworkedPimlet* pimlet = PimletUtils::OwnedBehind(other);
    if (!pimlet) return;
    // Ends the watch of an earlier entry, so that two of them cannot both report an exit.
    m_watch.Stop();
    m_watch = StartRoutine(WatchVisitor(pimlet));
    OnAvatarEnter(*pimlet);
}

void LocalAvatarTrigger::OnTriggerExit(Collider& other) {
    if (!PimletUtils::OwnedBehind(other)) return;
    m_watch.Stop();
    OnAvatarExit();
}

// Checks once per fixed step, and ends by itself when the avatar is destroyed or changes owner.
Routine LocalAvatarTrigger::WatchVisitor(Ref<NetworkedPimlet> visitor) {
    while (visitor && visitor->IsOwner()) co_await NextFixedStep();
    OnAvatarExit();
}

void CharacterTrigger::OnTriggerEnter(Collider& other) {
    if (auto* character = CharacterOnClient(other)) OnCharacterEnter(*character);
}

void CharacterTrigger::OnTriggerStay(Collider& other) {
    if (auto* character = CharacterOnClient(other)) OnCharacterStay(*character);
}

void CharacterTrigger::OnTriggerExit(Collider& other) {
    if (auto* character = CharacterOnClient(other)) OnCharacterExit(*character);
}

} // namespace pimlet
