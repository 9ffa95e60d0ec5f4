/*
 * Reads an emitter's settings from content and plays its event through one instance, made when
 * first needed and attached to the object.
 */
#include "engine/audio/sound_emitter.h"

#include "engine/content/fields.h"

namespace pimlet {

void SoundEmitter::Describe(Fields& fields) {
    fields.Required("event", m_event)("playOnEnable", m_playOnEnable);
}

void SoundEmitter::Play() {
    if (!m_instance) m_instance = SoundInstance(m_event);
    m_instance.AttachTo(&Object());
    m_instance.Start();
}

void SoundEmitter::OnEnable() {
    if (m_playOnEnable) Play();
}

} // namespace pimlet
