#include "housing/client/housing_texts.h"

#include "core/localization/l10n.h"
#include "core/progress_manager.h"

#include <array>

namespace pimlet {
namespace {

// In the order of HousingMessage.
constexpr std::array ANSWER_KEYS{
    "housing.claimed",      "housing.already_owner",   "housing.rank_too_low", "housing.no_identity",
    "housing.taken",        "housing.not_inside",      "housing.released",     "housing.not_owner",
    "housing.layout_saved", "housing.layout_rejected", "housing.layout_reset", "housing.expropriated",
    "housing.too_fast",     "housing.unavailable",     "housing.layout_slow",
};

} // namespace

std::string HousingTexts::Answer(HousingMessage message, Rank requiredRank) {
    const auto index = static_cast<size_t>(message);
    if (index >= ANSWER_KEYS.size()) return std::to_string(index);
    return L10n::Format(L10n::UI, ANSWER_KEYS[index], ProgressManager::GetRankName(requiredRank));
}

std::string HousingTexts::Colored(std::string_view hexColor, std::string_view text) {
    return fmt::format("<color={}>{}</color>", hexColor, text);
}

} // namespace pimlet
