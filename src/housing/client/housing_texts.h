// Wording that several parts of housing share.
#pragma once

#include "core/messages/housing_messages.h"
#include "core/rank.h"

#include <string>
#include <string_view>

namespace pimlet {

class HousingTexts {
public:
    // The localised text; for an answer that this version does not know, its name.
    static std::string Answer(HousingMessage message, Rank requiredRank);
    static std::string Name(HousingMessage message);
    static std::string Colored(std::string_view hexColor, std::string_view text);
};

} // namespace pimlet
