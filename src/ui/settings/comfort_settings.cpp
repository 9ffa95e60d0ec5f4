/*
 * Loads the setting when it is first asked for and answers from memory afterwards; a change goes
 * to both memory and the save.
 */
#include "ui/settings/comfort_settings.h"

#include "core/saves/save_utils.h"
#include "engine/base/process_wide.h"

namespace pimlet {
namespace {

// Empty means not loaded yet, which a plain false could not tell apart from a stored false.
ProcessWide<std::optional<bool>> s_reduceFlashing;

} // namespace

bool ComfortSettings::ReduceFlashing() {
    if (!*s_reduceFlashing) *s_reduceFlashing = SaveUtils::LoadOr(REDUCE_FLASHING_KEY, false);
    return **s_reduceFlashing;
}

void ComfortSettings::SetReduceFlashing(bool reduce) {
    *s_reduceFlashing = reduce;
    SaveUtils::Save(REDUCE_FLASHING_KEY, reduce);
}

} // namespace pimlet
