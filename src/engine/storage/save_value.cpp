/*
 * Holds what the value templates share without being templates: the type error, reading any stored
 * number as a double, and finding a field by name.
 */
#include "engine/storage/save_value.h"

namespace pimlet {

void SaveValue::ThrowWrongType() {
    throw StorageError(StorageError::Kind::Damaged, "the value is of another type");
}

double SaveValue::Number() const {
    // A JSON 3 is stored as an integer, yet a float field must accept it.
    if (const auto* whole = std::get_if<int64_t>(&data)) return static_cast<double>(*whole);
    if (const auto* large = std::get_if<uint64_t>(&data)) return static_cast<double>(*large);
    return Expect<double>();
}

const SaveValue* StoredFields::Find(std::string_view name) const {
    for (const auto& [key, value] : *m_reading) {
        if (key == name) return &value;
    }
    return nullptr;
}

} // namespace pimlet
