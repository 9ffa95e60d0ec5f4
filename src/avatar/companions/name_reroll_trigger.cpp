/*
 * Answers a physics entry with a one-shot sound attached to a scene object.
 */
#include "avatar/companions/name_reroll_trigger.h"

#include "engine/audio/audio.h"
#include "engine/content/fields.h"
#include "engine/net/network_manager.h"

namespace pimlet {

void NameRerollTrigger::Describe(Fields& fields) {
    fields.Required("audioSource", m_audioSource).Required("triggerAudioClip", m_triggerAudioClip);
}

void NameRerollTrigger::OnTriggerEnter(Collider&) {
    // A missing network manager counts as not running the server, so the sound still plays.
    const NetworkManager* network = NetworkManager::Instance();
    if (!network || !network->IsServerStarted()) Audio::PlayOneShotAttached(m_triggerAudioClip, m_audioSource);
}

} // namespace pimlet
