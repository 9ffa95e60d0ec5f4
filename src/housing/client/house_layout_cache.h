// The layouts of the houses that this client has seen, kept on disk so that the next visit shows the furniture at once
// and the server only has to confirm a hash.
#pragma once

#include "core/messages/furniture_item.h"
#include "core/saves/save_file.h"

#include <functional>
#include <map>

namespace pimlet {

class HouseLayoutCache {
public:
    static constexpr double SAVE_DELAY = 5;
    static constexpr std::string_view SAVE_KEY_ONLINE = "HOUSE_LAYOUTS";
    static constexpr std::string_view SAVE_KEY_OFFLINE = "HOUSE_LAYOUTS_OFFLINE";

    struct Entry {
        FurnitureLayout Items;
        uint32_t Hash = 0;
        // Stored without its pieces, so that it follows the default layout of whichever version reads it.
        bool IsDefault = false;
    };

    // Gives a house's default layout, or null for a house that is no longer in the town.
    using DefaultLookup = std::function<const FurnitureLayout*(int houseId)>;

    // The offline game (an empty address) and each server have a list of their own.
    void Load(std::string_view server, const DefaultLookup& defaultOf);
    const Entry* TryGet(int houseId) const;
    void Set(int houseId, const FurnitureLayout& items, uint32_t hash, FurnitureSpan defaultLayout);

    void Update();
    void Flush();

private:
    SaveFile m_file{"HouseLayouts"};
    std::map<int, Entry> m_entries;
    std::string m_saveKey{SAVE_KEY_OFFLINE};
    bool m_dirty = false;
    double m_saveTime = 0;
};

} // namespace pimlet
