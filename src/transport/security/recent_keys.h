// Remembers when each key was last noted. Strangers choose the keys, so old ones are swept out once a minute.
#pragma once

#include <optional>
#include <unordered_map>

#include "transport/io/ticks.h"

namespace nerivo {

template <class Key>
class RecentKeys {
public:
    std::optional<Ticks> Find(const Key& key) const {
        const auto entry = m_noted.find(key);
        return entry == m_noted.end() ? std::nullopt : std::optional(entry->second);
    }

    void Note(const Key& key, Ticks now) { m_noted[key] = now; }
    bool Forget(const Key& key) { return m_noted.erase(key) > 0; }
    size_t Count() const { return m_noted.size(); }

    // Does nothing until a minute has passed since the last sweep.
    void RemoveExpiredEntries(Ticks now, Ticks staleAge) {
        if (now - m_lastEvictionTicks <= 60 * TicksPerSecond) return;
        m_lastEvictionTicks = now;
        std::erase_if(m_noted, [&](const auto& entry) { return now - entry.second > staleAge; });
    }

private:
    std::unordered_map<Key, Ticks> m_noted;
    Ticks m_lastEvictionTicks = 0;
};

} // namespace nerivo
