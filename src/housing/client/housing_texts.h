// Wording that several parts of housing share.
#pragma once

#include "core/messages/housing_messages.h"
#include "core/rank.h"

#include <string>
#include <string_view>

namespace pimlet {

class Label;

class HousingTexts {
public:
    // The localised text; for an answer that this version does not know, its name.
    static std::string Answer(HousingMessage message, Rank requiredRank);
    static std::string Name(HousingMessage message);
    static std::string Colored(std::string_view hexColor, std::string_view text);
    // An owner's name as literal rich text, made smaller when it is wider than `maxWidth` at the label's own size, so
    // that a name of wide letters neither breaks inside a word nor shrinks the rest of a sign.
    static std::string FittedName(const Label& label, std::string_view name, float maxWidth);
    // For a sign that may give a name two lines: one that would be smaller than the label's least size on a line of
    // `lineWidth` is broken, rather than shrunk to a hairline: between words where both halves then fit, else where its
    // width is halved.
    static std::string NameOnOneOrTwoLines(const Label& label, std::string_view name, float lineWidth);
    // Most of one line of the label, leaving room for what stands beside the name.
    static float NameRoomOnALine(const Label& label);
    // What the longest name of ordinary letters takes in the label.
    static float LongestNameWidth(const Label& label);
};

} // namespace pimlet
