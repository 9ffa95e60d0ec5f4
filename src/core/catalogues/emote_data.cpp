/*
 * Reads the emote list from content data and answers lookups by position.
 */
#include "core/catalogues/emote_data.h"

#include "engine/base/text.h"
#include "engine/content/fields.h"

namespace pimlet {

void EmoteData::Describe(Fields& fields) {
    fields.Required("index", Index)("displayedLine", DisplayedLine)("localizedLine", LocalizedLine);
    fields.Required("animationParameter", AnimationParameter)("voiceLine", VoiceLine);
    fields("cancelable", Cancelable)("bumpOthers", BumpOthers)("sitting", Sitting);
}

std::string EmoteData::GetDisplayedLine() const {
    // A blank line is returned before the localized text is consulted, so a silent emote stays
    // silent.
    return IsBlank(DisplayedLine) ? DisplayedLine : L10n::Get(LocalizedLine, DisplayedLine);
}

void EmoteDataList::Describe(Fields& fields) {
    fields("emotes", Emotes);
}

const EmoteData* EmoteDataList::Find(int index) const {
    // Indexes by position without comparing the Index field, so the list order must match those
    // numbers.
    return index >= 0 && index < std::ssize(Emotes) ? &Emotes[index] : nullptr;
}

} // namespace pimlet
