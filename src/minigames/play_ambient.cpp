/*
 * Creates one sound instance at start and keeps it in a member so that it outlives OnStart; mobile
 * creates none.
 */
#include "minigames/play_ambient.h"

#include "core/mobile_manager.h"
#include "engine/content/fields.h"

namespace pimlet {

void PlayAmbient::Describe(Fields& fields) {
    fields.Required("ambientEventRef", m_ambientEventRef);
}

void PlayAmbient::OnStart() {
    if (MobileManager::IsMobilePlatform()) return;
    m_instance = SoundInstance(m_ambientEventRef);
    m_instance.Start();
}

} // namespace pimlet
