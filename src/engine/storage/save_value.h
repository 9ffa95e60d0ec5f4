// The typed values that save files hold: bools, numbers, strings, records, and vectors and optionals of these. A
// record lists its stored fields once, for both directions:
//
//     void Store(StoredFields& fields) { fields("HouseId", HouseId)("OwnerName", OwnerName); }
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/storage/storage_error.h"

namespace pimlet {

struct SaveValue {
    using List = std::vector<SaveValue>;
    using Record = std::vector<std::pair<std::string, SaveValue>>;

    std::variant<std::monostate, bool, int64_t, uint64_t, double, std::string, List, Record> data;

    template <class T>
    static SaveValue From(const T& value);

    // A value of another type, or out of range, is a Damaged error. Null is a value only of an optional, which it
    // leaves empty; a record's field that is null keeps its default, as one that is absent does.
    template <class T>
    T To() const;

    bool IsNull() const { return std::holds_alternative<std::monostate>(data); }

private:
    [[noreturn]] static void ThrowWrongType();

    template <class T>
    const T& Expect() const {
        if (!std::holds_alternative<T>(data)) ThrowWrongType();
        return std::get<T>(data);
    }

    template <class T>
    static T Narrowed(auto whole) {
        if (!std::in_range<T>(whole)) ThrowWrongType();
        return static_cast<T>(whole);
    }

    double Number() const;
};

class StoredFields {
public:
    // A field that the file lacks keeps its default.
    template <class T>
    StoredFields& operator()(std::string_view name, T& value) {
        if (m_writing) {
            m_writing->emplace_back(name, SaveValue::From(value));
        } else if (const SaveValue* stored = Find(name); stored && !stored->IsNull()) {
            value = stored->To<T>();
        }
        return *this;
    }

private:
    friend struct SaveValue;

    StoredFields(SaveValue::Record* writing, const SaveValue::Record* reading)
        : m_writing(writing), m_reading(reading) {}

    const SaveValue* Find(std::string_view name) const;

    SaveValue::Record* m_writing;
    const SaveValue::Record* m_reading;
};

template <class T>
SaveValue SaveValue::From(const T& value) {
    if constexpr (std::is_same_v<T, SaveValue>) {
        return value;
    } else if constexpr (std::is_same_v<T, bool>) {
        return {value};
    } else if constexpr (std::is_integral_v<T>) {
        return {static_cast<std::conditional_t<std::is_signed_v<T>, int64_t, uint64_t>>(value)};
    } else if constexpr (std::is_floating_point_v<T>) {
        return {static_cast<double>(value)};
    } else if constexpr (std::is_convertible_v<T, std::string_view>) {
        return {std::string(value)};
    } else if constexpr (requires { value.has_value(); }) {
        return value ? From(*value) : SaveValue{};
    } else if constexpr (requires { value.begin(); }) {
        List list;
        for (const auto& item : value) list.push_back(From<typename T::value_type>(item));
        return {std::move(list)};
    } else {
        Record record;
        StoredFields fields(&record, nullptr);
        const_cast<T&>(value).Store(fields); // Writing only looks.
        return {std::move(record)};
    }
}

template <class T>
T SaveValue::To() const {
    if constexpr (std::is_same_v<T, SaveValue>) {
        return *this;
    } else if constexpr (std::is_same_v<T, bool>) {
        return Expect<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        const auto* large = std::get_if<uint64_t>(&data);
        return large ? Narrowed<T>(*large) : Narrowed<T>(Expect<int64_t>());
    } else if constexpr (std::is_floating_point_v<T>) {
        const double number = Number();
        if (std::abs(number) > std::numeric_limits<T>::max() && std::isfinite(number)) ThrowWrongType();
        return static_cast<T>(number);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return Expect<std::string>();
    } else if constexpr (requires(T maybe) { maybe.has_value(); }) {
        return IsNull() ? T() : T(To<typename T::value_type>());
    } else if constexpr (requires(T list) { list.begin(); }) {
        T list;
        for (const SaveValue& item : Expect<List>()) list.push_back(item.To<typename T::value_type>());
        return list;
    } else {
        T record{};
        StoredFields fields(nullptr, &Expect<Record>());
        record.Store(fields);
        return record;
    }
}

} // namespace pimlet
