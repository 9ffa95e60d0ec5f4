// The authored fields of a component or a record. One list serves loading, cloning and error messages:
//
//     void Gate::Describe(Fields& fields) { fields("bars", m_bars)("openDuration", m_openDuration); }
//
// A field is a number, bool, string, enumeration, vector, rotation, colour, layer or mask, a Node, a Ref to an object
// or a component, a record (any type with Describe), or a vector, array, optional or string-keyed map of these.
// Another type becomes readable with an overload of ReadValue.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/enum_names.h"
#include "engine/content/node.h"
#include "engine/scene/component.h"

namespace pimlet {

// From each object and component that is being cloned to its copy.
using CloneMap = std::unordered_map<const Tracked*, Tracked*>;

class Fields {
public:
    template <class T>
    Fields& operator()(std::string_view name, T& value) {
        return Add(name, value, false);
    }

    // A field that content must give.
    template <class T>
    Fields& Required(std::string_view name, T& value) {
        return Add(name, value, true);
    }

    // State that content does not name, but that a clone must carry.
    template <class T>
    Fields& Copied(T& value) {
        m_fields.push_back({{}, &value, nullptr, &Copy<T>, &Remap<T>, false});
        return *this;
    }

    // Fails on an entry that names no field, except the one that the caller reads itself.
    void Read(const Node& map, std::string_view ignoredKey = {}) const;
    void CopyFrom(const Fields& original) const;
    void RemapReferences(const CloneMap& clones) const;

private:
    struct Field {
        std::string_view name;
        void* value;
        void (*read)(const Node&, void*);
        void (*copy)(void*, const void*);
        void (*remap)(void*, const CloneMap&);
        bool required;
    };

    template <class T>
    Fields& Add(std::string_view name, T& value, bool required) {
        m_fields.push_back({name, &value, &ReadInto<T>, &Copy<T>, &Remap<T>, required});
        return *this;
    }

    template <class T>
    static void ReadInto(const Node& node, void* value);
    template <class T>
    static void Remap(void* value, const CloneMap& clones);
    template <class T>
    static void Copy(void* to, const void* from) {
        *static_cast<T*>(to) = *static_cast<const T*>(from);
    }

    std::vector<Field> m_fields;
};

template <class T>
concept Described = requires(T& record, Fields& fields) {
    record.Describe(fields);
};

template <Described T>
Fields FieldsOf(T& record) {
    Fields fields;
    record.Describe(fields);
    return fields;
}

// While one exists, references by name are looked up from this object outwards. "." is the object itself and ".." its
// parent; any other name or path finds the nearest match below the object, then below each ancestor, then anywhere.
class ReferenceScope {
public:
    explicit ReferenceScope(SceneObject& origin);
    ~ReferenceScope();

    static SceneObject& Resolve(const Node& reference);

private:
    SceneObject* m_outer;
};

namespace detail {

int64_t ReadInteger(const Node& node, int64_t min, uint64_t max);
int ReadEnum(const Node& node, std::span<const NamedValue> names);
std::span<const Node> ReadItems(const Node& node, size_t count);
[[noreturn]] void FailMissingComponent(const Node& node, const std::type_info& type);

} // namespace detail

void ReadValue(const Node& node, bool& value);
void ReadValue(const Node& node, float& value);
void ReadValue(const Node& node, double& value);
void ReadValue(const Node& node, std::string& value);
void ReadValue(const Node& node, Node& value);

// A list, or one number for every axis.
void ReadValue(const Node& node, Vec2& value);
void ReadValue(const Node& node, Vec3& value);
void ReadValue(const Node& node, Vec4& value);

// A yaw, or [pitch, yaw, roll].
void ReadValue(const Node& node, Quat& value);

// "#RRGGBB" or "#RRGGBBAA", [r, g, b] or [r, g, b, a], or a name of the palette. A name or "#..." may be followed by
// "*0.8" to darken or brighten it, and by "/0.5" for its alpha.
void ReadValue(const Node& node, Color& value);

// A mask is "all", a name, a list of names, or {except: [names]}.
void ReadValue(const Node& node, Layer& value);
void ReadValue(const Node& node, LayerMask& value);

template <std::integral T>
void ReadValue(const Node& node, T& value) {
    value = static_cast<T>(detail::ReadInteger(node, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

template <class T>
requires std::is_enum_v<T>
void ReadValue(const Node& node, T& value) {
    value = static_cast<T>(detail::ReadEnum(node, EnumNames<T>()));
}

template <Described T>
void ReadValue(const Node& node, T& record) {
    FieldsOf(record).Read(node);
}

template <class T>
void ReadValue(const Node& node, Ref<T>& value) {
    value = nullptr;
    if (!node) return;
    SceneObject& object = ReferenceScope::Resolve(node);
    if constexpr (std::same_as<T, SceneObject>) {
        value = &object;
    } else {
        value = object.Get<T>();
        if (!value) detail::FailMissingComponent(node, typeid(T));
    }
}

template <class T>
void ReadValue(const Node& node, std::vector<T>& values) {
    values.clear();
    for (const Node& item : node.Items()) values.push_back(item.As<T>());
}

template <class T, size_t COUNT>
void ReadValue(const Node& node, std::array<T, COUNT>& values) {
    const auto items = detail::ReadItems(node, COUNT);
    for (size_t i = 0; i < COUNT; ++i) ReadValue(items[i], values[i]);
}

template <class T>
void ReadValue(const Node& node, std::optional<T>& value) {
    value = node ? std::optional(node.As<T>()) : std::nullopt;
}

template <class T, class Compare>
void ReadValue(const Node& node, std::map<std::string, T, Compare>& values) {
    values.clear();
    for (const Node& entry : node.Entries()) ReadValue(entry, values[std::string(entry.Key())]);
}

template <class T>
void Fields::ReadInto(const Node& node, void* value) {
    ReadValue(node, *static_cast<T*>(value));
}

template <class T>
void Fields::Remap(void* field, [[maybe_unused]] const CloneMap& clones) {
    [[maybe_unused]] T& value = *static_cast<T*>(field);
    if constexpr (requires { value.TrackingId(), value.Get(); }) {
        const auto clone = clones.find(value.Get());
        if (clone != clones.end()) value = static_cast<decltype(value.Get())>(clone->second);
    } else if constexpr (Described<T>) {
        FieldsOf(value).RemapReferences(clones);
    } else if constexpr (requires { typename T::mapped_type; }) {
        for (auto& entry : value) Remap<typename T::mapped_type>(&entry.second, clones);
    } else if constexpr (requires { value.has_value(), *value; }) {
        if (value) Remap<typename T::value_type>(&*value, clones);
    } else if constexpr (
        requires { value.resize(0), &value[0]; } || requires { value.fill(value[0]); }) {
        for (auto& item : value) Remap<typename T::value_type>(&item, clones);
    }
}

} // namespace pimlet
