// How every catalogue is searched: in list order, and the first match wins. Null when there is none.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/base/text.h"

namespace pimlet {

template <class Record>
const Record* FindById(const std::vector<Record>& records, decltype(Record::Id) id) {
    const auto found = std::ranges::find(records, id, &Record::Id);
    return found == records.end() ? nullptr : &*found;
}

template <class Record>
const Record* FindByKey(const std::vector<Record>& records, std::string_view key) {
    const auto found = std::ranges::find_if(records, [&](const Record& one) { return EqualsIgnoreCase(one.Key, key); });
    return found == records.end() ? nullptr : &*found;
}

} // namespace pimlet
