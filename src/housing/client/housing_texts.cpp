/*
 * Turns housing answers into localised text and fits owners' names onto signs. Answers are looked
 * up in a table by the number of their message. Names are measured as literal text at the label's
 * own size; FittedName scales one down to a width, and NameOnOneOrTwoLines first tries one line,
 * then a break at a space, then a break inside the word, passing each resulting line through
 * FittedName.
 */
#include "housing/client/housing_texts.h"

#include "core/localization/l10n.h"
#include "core/progress_manager.h"
#include "engine/base/text.h"
#include "engine/canvas/label.h"
#include "engine/canvas/text/rich_text.h"
#include "ui/front_end/user_names.h"

#include <array>
#include <optional>
#include <utility>

namespace pimlet {
namespace {

// Of a sign's line, what a name may take, leaving room for what stands beside it.
constexpr float NAME_LINE_SHARE = 0.9f;

// The name is for answers shown without a translation, the key for the localised text.
struct AnswerText {
    std::string_view name;
    const char* key;
};

// In the order of HousingMessage.
constexpr std::array ANSWERS{
    AnswerText{"Claimed", "housing.claimed"},          AnswerText{"AlreadyOwner", "housing.already_owner"},
    AnswerText{"RankTooLow", "housing.rank_too_low"},  AnswerText{"NoIdentity", "housing.no_identity"},
    AnswerText{"HouseTaken", "housing.taken"},         AnswerText{"NotInside", "housing.not_inside"},
    AnswerText{"Released", "housing.released"},        AnswerText{"NotOwner", "housing.not_owner"},
    AnswerText{"LayoutSaved", "housing.layout_saved"}, AnswerText{"LayoutRejected", "housing.layout_rejected"},
    AnswerText{"LayoutReset", "housing.layout_reset"}, AnswerText{"Expropriated", "housing.expropriated"},
    AnswerText{"TooFast", "housing.too_fast"},         AnswerText{"Unavailable", "housing.unavailable"},
    AnswerText{"LayoutSlow", "housing.layout_slow"},
};
// A message added before LayoutSlow without a row here stops the build. The order of the rows is
// not checked, so a swapped pair would give wrong texts.
static_assert(ANSWERS.size() == static_cast<size_t>(HousingMessage::LayoutSlow) + 1);

} // namespace

std::string HousingTexts::Name(HousingMessage message) {
    const auto index = static_cast<size_t>(message);
    // A newer server's answer has a name that only it knows.
    return index < ANSWERS.size() ? std::string(ANSWERS[index].name) : fmt::format("HousingMessage({})", index);
}

std::string HousingTexts::Answer(HousingMessage message, Rank requiredRank) {
    const auto index = static_cast<size_t>(message);
    // With 15 rows, message 15 gives "HousingMessage(15)".
    if (index >= ANSWERS.size()) return Name(message);
    return L10n::Format(L10n::UI, ANSWERS[index].key, ProgressManager::GetRankName(requiredRank));
}

std::string HousingTexts::FittedName(const Label& label, std::string_view name, float maxWidth) {
    const std::string literal = RichText::Literal(name);
    const float width = label.Measure(literal).x;
    // Without a positive width there is nothing to scale to, so the name keeps its size.
    if (width <= maxWidth || maxWidth <= 0) return literal;
    // A name 200 wide with room for 150 gets 75%. Rounding down keeps the result from coming out
    // wider than the room.
    return fmt::format("<size={}%>{}</size>", std::floor(100 * maxWidth / width), literal);
}

// Measured at the label's own size, which its text shrinks from as far as its least size.
std::string HousingTexts::NameOnOneOrTwoLines(const Label& label, std::string_view name, float lineWidth) {
    const float shrinks = label.style.minSize > 0 ? label.style.size / label.style.minSize : 1;
    const float room = lineWidth * shrinks;
    const auto widthOf = [&](std::u32string_view letters) {
        return label.Measure(RichText::Literal(EncodeUtf8(letters))).x;
    };
    // Decoded so that a cut falls between code points and never within the bytes of one.
    const std::u32string letters = DecodeUtf8(name);
    const std::u32string_view all(letters);
    const float whole = widthOf(all);
    if (whole <= room || letters.size() < 2) return FittedName(label, name, room);
    const auto onTwoLines = [&](size_t cut, size_t rest) {
        // Each part is made literal after the cut, so the cut cannot split what Literal adds.
        return FittedName(label, EncodeUtf8(all.substr(0, cut)), room) + "\n" +
               FittedName(label, EncodeUtf8(all.substr(rest)), room);
    };

    // Between its words where both then fit, as any text breaks, so that no break reads as a space that is not there.
    std::optional<std::pair<float, size_t>> bestSpace;
    for (size_t space = all.find(U' '); space != all.npos; space = all.find(U' ', space + 1)) {
        // The best space is the one whose wider half is narrowest; on a tie the earlier one stays.
        const float wider = std::max(widthOf(all.substr(0, space)), widthOf(all.substr(space + 1)));
        if (wider <= room && (!bestSpace || wider < bestSpace->first)) bestSpace = {wider, space};
    }
    // The second line starts one letter after the space, which the line break replaces.
    if (bestSpace) return onTwoLines(bestSpace->second, bestSpace->second + 1);

    // Both lines keep at least one letter, which the length check above makes possible. Nine
    // letters of equal width break into four and five, as five would pass half of the whole.
    size_t cut = 1;
    while (cut + 1 < letters.size() && widthOf(all.substr(0, cut + 1)) <= whole / 2) ++cut;
    return onTwoLines(cut, cut);
}

float HousingTexts::NameRoomOnALine(const Label& label) {
    // The padding comes off before the share is taken: 200 between the paddings leaves 180 for a
    // name.
    return label.padding.Shrink(label.GetWidget().LocalRect()).Width() * NAME_LINE_SHARE;
}

float HousingTexts::LongestNameWidth(const Label& label) {
    return label.Measure(std::string(UserNameInputValidator::MAX_LENGTH, 'n')).x;
}

std::string HousingTexts::Colored(std::string_view hexColor, std::string_view text) {
    return fmt::format("<color={}>{}</color>", hexColor, text);
}

} // namespace pimlet
