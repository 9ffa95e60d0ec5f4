/*
 * Keeps layouts in a map by house id and writes them out late, under a key for each server. Load
 * has to come first, as it picks the key that Flush writes to; Set marks the map dirty and Update
 * flushes it once the delay has passed.
 */
#include "housing/client/house_layout_cache.h"

#include "engine/base/clock.h"
#include "housing/client/per_server_key.h"
#include "housing/layout_codec.h"

#include <utility>

namespace pimlet {
namespace {

// The hash is not stored, as Load computes it again.
struct SavedLayout {
    int32_t HouseId = 0;
    bool IsDefault = false;
    std::string Pieces;

    void Store(StoredFields& fields) { fields("HouseId", HouseId)("IsDefault", IsDefault)("Pieces", Pieces); }
};

} // namespace

void HouseLayoutCache::Load(std::string_view server, const DefaultLookup& defaultOf) {
    // Unsaved changes belong to the old key, so they go out before the key and the entries are
    // replaced.
    Flush();
    m_entries.clear();
    m_saveKey = PerServerKey(SAVE_KEY_ONLINE, SAVE_KEY_OFFLINE, server);
    if (!m_file.KeyExists(m_saveKey)) return;

    for (const auto& saved : m_file.Load<std::vector<std::optional<SavedLayout>>>(m_saveKey)) {
        const FurnitureLayout* defaultLayout = saved ? defaultOf(saved->HouseId) : nullptr;
        if (!defaultLayout) continue;
        // Pieces that cannot be decoded drop the entry.
        const auto items = saved->IsDefault ? *defaultLayout : LayoutCodec::TryDecodeLayout(saved->Pieces);
        if (items) m_entries[saved->HouseId] = {*items, LayoutCodec::ComputeLayoutHash(*items), saved->IsDefault};
    }
}

const HouseLayoutCache::Entry* HouseLayoutCache::TryGet(int houseId) const {
    const auto found = m_entries.find(houseId);
    return found == m_entries.end() ? nullptr : &found->second;
}

void HouseLayoutCache::Set(int houseId, const FurnitureLayout& items, uint32_t hash, FurnitureSpan defaultLayout) {
    if (const Entry* cached = TryGet(houseId); cached && cached->Hash == hash) return;
    m_entries[houseId] = {items, hash, hash == LayoutCodec::ComputeLayoutHash(defaultLayout)};
    // Only the first change starts the delay: changes at 10 and 13 seconds are both written at 15.
    if (!std::exchange(m_dirty, true)) m_saveTime = Clock::UnscaledTime() + SAVE_DELAY;
}

void HouseLayoutCache::Update() {
    if (Clock::UnscaledTime() >= m_saveTime) Flush();
}

void HouseLayoutCache::Flush() {
    if (!std::exchange(m_dirty, false)) return;
    std::vector<SavedLayout> layouts;
    for (const auto& [houseId, entry] : m_entries)
        layouts.push_back({houseId, entry.IsDefault, entry.IsDefault ? "" : LayoutCodec::EncodeLayout(entry.Items)});
    m_file.Save(m_saveKey, layouts);
}

} // namespace pimlet
