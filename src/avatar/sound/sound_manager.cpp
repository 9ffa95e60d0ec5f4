/*
 * Ties each of the six shared sound events to its content name, with no logic of its own.
 */
#include "avatar/sound/sound_manager.h"

#include "engine/content/fields.h"

namespace pimlet {

void SoundManager::Describe(Fields& fields) {
    fields("jumping", m_jumpingEventRef)("landing", m_landingEventRef);
    fields("footstepRun", m_footstepRunEventRef)("footstepWalk", m_footstepWalkEventRef);
    fields("bounce", m_bounceEventRef)("swoosh", m_swooshEventRef);
}

} // namespace pimlet
