/*
 * Turns JSON text into SaveValue trees and back through the JSON library's own tree. Reading
 * parses the whole text first, then copies it node by node, counting the depth on the way down.
 * Writing visits each variant, builds a library tree and prints it on one line. The library's
 * exceptions in reading leave as Damaged errors.
 */
#include "engine/storage/json.h"

#include <nlohmann/json.hpp>

namespace pimlet {
namespace {

using Json = nlohmann::json;

// The root is at depth 0, so a value 64 levels below it is accepted and one at 65 throws.
constexpr int MAX_DEPTH = 64;

SaveValue FromLibrary(const Json& json, int depth) {
    if (depth > MAX_DEPTH) throw StorageError(StorageError::Kind::Damaged, "nested too deeply");
    switch (json.type()) {
        case Json::value_t::boolean: return {json.get<bool>()};
        case Json::value_t::number_integer: return {json.get<int64_t>()};
        // The library parses 5 as unsigned and -5 as signed, so one integer field can arrive as
        // either type; SaveValue::To accepts both.
        case Json::value_t::number_unsigned: return {json.get<uint64_t>()};
        case Json::value_t::number_float: return {json.get<double>()};
        case Json::value_t::string: return {json.get<std::string>()};
        case Json::value_t::array: {
            SaveValue::List list;
            for (const Json& item : json) list.push_back(FromLibrary(item, depth + 1));
            return {std::move(list)};
        }
        case Json::value_t::object: {
            SaveValue::Record record;
            for (const auto& entry : json.items())
                record.emplace_back(entry.key(), FromLibrary(entry.value(), depth + 1));
            return {std::move(record)};
        }
        // A JSON null becomes the empty value, for which IsNull is true.
        default: return {};
    }
}

struct ToLibrary {
    Json operator()(std::monostate) const { return nullptr; }
    // Bools, numbers and strings come here; for lists and records the overloads that are not
    // templates win.
    Json operator()(const auto& scalar) const { return scalar; }

    Json operator()(const SaveValue::List& list) const {
        Json json = Json::array();
        for (const SaveValue& item : list) json.push_back(std::visit(*this, item.data));
        return json;
    }

    Json operator()(const SaveValue::Record& record) const {
        Json json = Json::object();
        // If a record repeats a key, the last value stays.
        for (const auto& [key, value] : record) json[key] = std::visit(*this, value.data);
        return json;
    }
};

} // namespace

SaveValue ParseJson(std::string_view text) {
    try {
        return FromLibrary(Json::parse(text), 0);
    } catch (const Json::parse_error& error) {
        // The library's own message quotes the text, which may hold a secret.
        throw StorageError(StorageError::Kind::Damaged, "not valid JSON at byte " + std::to_string(error.byte));
    } catch (const Json::exception&) {
        // Reached by a number too large for a double, such as 1e999. A StorageError from
        // FromLibrary is no library exception and passes through unchanged.
        throw StorageError(StorageError::Kind::Damaged, "a number is out of range");
    }
}

std::string ToJson(const SaveValue& value) {
    // Bytes that are not valid UTF-8 are replaced instead of throwing. NaN and infinity are
    // printed as null, so they do not read back as numbers.
    return std::visit(ToLibrary{}, value.data).dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace pimlet
