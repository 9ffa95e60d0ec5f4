/*
 * Keeps one shared list of borrowed pointers in order of registration. Registering a source twice
 * leaves one entry, and unregistering an unknown one does nothing.
 */
#include "core/presence/rich_presence_manager.h"

#include "engine/base/process_wide.h"

namespace pimlet {
namespace {

ProcessWide<std::vector<const IRichPresenceSource*>> s_sources;

} // namespace

void RichPresenceManager::Register(const IRichPresenceSource* source) {
    if (std::ranges::count(*s_sources, source) == 0) s_sources->push_back(source);
}

void RichPresenceManager::Unregister(const IRichPresenceSource* source) {
    std::erase(*s_sources, source);
}

const std::vector<const IRichPresenceSource*>& RichPresenceManager::Sources() {
    return *s_sources;
}

} // namespace pimlet
