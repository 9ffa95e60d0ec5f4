#include "engine/base/ref.h"

#include <cstdlib>
#include <vector>

#include "engine/base/log.h"

namespace pimlet {
namespace {

uint32_t s_firstFree = 0;

} // namespace

Tracked::Tracked() {
    // Never freed, because statics are still being untracked while the process exits. Slot 0 means "none".
    static auto& slots = *new std::vector<Slot>(1);
    if (s_firstFree == 0) {
        s_firstFree = static_cast<uint32_t>(slots.size());
        slots.push_back({nullptr, 1, 0});
        s_slots = slots.data();
    }
    Slot& slot = s_slots[s_firstFree];
    m_id = {s_firstFree, slot.generation};
    slot.target = this;
    s_firstFree = slot.nextFree;
}

void Tracked::Untrack() {
    if (Find(m_id) != this) return;
    s_slots[m_id.slot] = {nullptr, m_id.generation + 1, s_firstFree};
    s_firstFree = m_id.slot;
}

void AbortOnEmptyRef() {
    Log::Error("[Engine] An empty reference was used\n{}", Log::CallStack());
    std::abort();
}

} // namespace pimlet
