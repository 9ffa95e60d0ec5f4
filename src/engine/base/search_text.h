// Text as a search should see it: without case, accents, character width, or the difference between the two kana.
#pragma once

#include <string>
#include <string_view>

namespace pimlet {

std::string FoldForSearch(std::string_view text);

} // namespace pimlet
