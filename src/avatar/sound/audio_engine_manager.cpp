/*
 * Lets content fill in the one reference held here, which may stay unset.
 */
#include "avatar/sound/audio_engine_manager.h"

#include "engine/content/fields.h"

namespace pimlet {

void AudioEngineManager::Describe(Fields& fields) {
    fields("stageManager", m_stageManager);
}

} // namespace pimlet
