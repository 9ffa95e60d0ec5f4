// Gives each thing that the owner does to the room its sound.
#pragma once

#include "decorator/placement/room_editor.h"

namespace pimlet {

class EditorSounds : public Tracked {
public:
    explicit EditorSounds(RoomEditor& editor);

private:
    void Play(EditCue cue);

    double m_nextTick = 0;
};

} // namespace pimlet
