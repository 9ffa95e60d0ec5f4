// The base of everything that writes up who lives where. It is rewritten only when one of its own houses changes
// hands, one of its own counts changes, or the player picks another language.
#pragma once

#include "engine/scene/component.h"

#include <optional>

namespace pimlet {

class HousingSign : public Component {
protected:
    // Nothing for a house that is free, or not heard of yet.
    static std::optional<std::string> OwnerOf(int houseId);

    void OnStart() override;

    virtual bool ShowsHouse(int houseId) const = 0;
    // The numbers of players that the sign shows.
    virtual std::vector<int> InsideCounts() const { return {}; }
    virtual void Refresh() = 0;

private:
    void Rewrite();

    std::vector<int> m_shownInside;
};

} // namespace pimlet
