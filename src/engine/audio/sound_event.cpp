/*
 * Reads an event reference from content. An empty node gives an unset reference, and an unknown
 * event fails the node.
 */
#include "engine/audio/sound_event.h"

#include "engine/audio/audio.h"
#include "engine/content/node.h"

namespace pimlet {

void ReadValue(const Node& node, SoundEvent& event) {
    event = node ? SoundEvent(node.Text()) : SoundEvent();
    if (event && !Audio::HasEvent(event)) node.Fail("there is no such event in content/sounds or content/songs");
}

} // namespace pimlet
