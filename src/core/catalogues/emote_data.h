// The emotes, in the order of the emote wheel.
#pragma once

#include <string>
#include <vector>

#include "core/localization/l10n.h"
#include "engine/audio/sound_event.h"

namespace pimlet {

class Fields;

struct EmoteData {
    int32_t Index = 0;         // its place in the list, by which peers name it
    std::string DisplayedLine; // blank for an emote without a line
    LocalizedString LocalizedLine;
    std::string AnimationParameter;
    SoundEvent VoiceLine;
    bool Cancelable = false; // it ends as soon as the player moves
    bool BumpOthers = false;
    bool Sitting = false;

    void Describe(Fields& fields);
    std::string GetDisplayedLine() const;
};

struct EmoteDataList {
    std::vector<EmoteData> Emotes;

    void Describe(Fields& fields);

    // Null for an index outside the list.
    const EmoteData* Find(int index) const;
};

} // namespace pimlet
