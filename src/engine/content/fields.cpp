/*
 * Turns content nodes into values, and works on a component's fields through type-erased pointers
 * to them. Fields::Read matches the entries of a map to fields by name and calls the field's read
 * function, which ends in a ReadValue overload from here or the header. Those fail on the node
 * they were given, so an error carries its place in the content. Reading a reference also depends
 * on which ReferenceScope is open at that moment, and that is held in one static pointer.
 */
#include "engine/content/fields.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/base/text.h"
#include "engine/content/palette.h"
#include "engine/scene/scene.h"

namespace pimlet {
namespace {

// The origin of the innermost open ReferenceScope. When it is null, Resolve searches the whole
// scene instead.
SceneObject* s_referenceOrigin = nullptr;

template <class T>
T ReadNumber(const Node& node, std::string_view text, std::string_view expected = "a number") {
    const auto number = ParseNumber<T>(text);
    if (!number) node.Fail(fmt::format("expected {}, not '{}'", expected, text));
    return *number;
}

// A single number fills each axis, so 2 becomes (2, 2, 2) for a Vec3. A list must have exactly as
// many items as the vector has axes.
template <class V>
V ReadVector(const Node& node) {
    if (node.IsScalar()) return V{node.As<float>()};
    V vector;
    int axis = 0;
    for (const Node& item : detail::ReadItems(node, V::length())) vector[axis++] = item.As<float>();
    return vector;
}

// Takes a suffix such as "*0.8" off the text, and gives its number.
std::optional<float> TakeSuffix(const Node& node, std::string_view& text, char mark) {
    const size_t at = text.rfind(mark);
    if (at == text.npos) return std::nullopt;
    const auto number = ReadNumber<float>(node, text.substr(at + 1));
    text = text.substr(0, at);
    return number;
}

// Each leading "../" climbs one parent and recurses with the rest. Climbing past a root gives
// null, and does not fall back to the search of the whole scene.
SceneObject* FindNear(SceneObject& origin, std::string_view path) {
    if (path == ".") return &origin;
    if (path.starts_with("./")) return origin.FindChild(path.substr(2));
    if (path == "..") return origin.Parent();
    if (path.starts_with("../")) return origin.Parent() ? FindNear(*origin.Parent(), path.substr(3)) : nullptr;
    for (SceneObject* scope = &origin; scope; scope = scope->Parent()) {
        // Descendants are tried before the scope's own name, so a child wins over an ancestor that
        // is called the same.
        if (SceneObject* found = scope->FindDescendant(path)) return found;
        if (scope->Name() == path) return scope;
    }
    return Scene::FindObject(path);
}

} // namespace

void Fields::Read(const Node& map, std::string_view ignoredKey) const {
    for (const Node& entry : map.Entries()) {
        const auto field = std::ranges::find(m_fields, entry.Key(), &Field::name);
        // Fields added with Copied have an empty name and no read function, so a match by name
        // alone is not enough to call it.
        if (field != m_fields.end() && field->read) {
            field->read(entry, field->value);
        } else if (entry.Key() != ignoredKey) {
            std::vector<std::string_view> names;
            for (const Field& known : m_fields) {
                if (known.read) names.push_back(known.name);
            }
            entry.Fail(fmt::format("no such field; there are: {}", fmt::join(names, ", ")));
        }
    }
    // This also rejects a required field that is present but null, because Require treats both
    // alike.
    for (const Field& field : m_fields) {
        if (field.required) map.Require(field.name);
    }
}

// Fields are paired by index and copied without a type check, so both lists must come from the
// same Describe, adding the same fields in the same order.
void Fields::CopyFrom(const Fields& original) const {
    for (size_t i = 0; i < m_fields.size(); ++i) m_fields[i].copy(m_fields[i].value, original.m_fields.at(i).value);
}

void Fields::RemapReferences(const CloneMap& clones) const {
    for (const Field& field : m_fields) field.remap(field.value, clones);
}

// The previous origin is kept and put back on destruction, so scopes may nest as long as they end
// in reverse order.
ReferenceScope::ReferenceScope(SceneObject& origin) : m_outer(std::exchange(s_referenceOrigin, &origin)) {}
ReferenceScope::~ReferenceScope() {
    s_referenceOrigin = m_outer;
}

SceneObject& ReferenceScope::Resolve(const Node& reference) {
    const std::string_view path = reference.Text();
    SceneObject* found = s_referenceOrigin ? FindNear(*s_referenceOrigin, path) : Scene::FindObject(path);
    if (!found) reference.Fail(fmt::format("there is no object '{}'", path));
    return *found;
}

int64_t detail::ReadInteger(const Node& node, int64_t min, uint64_t max) {
    const auto value = ReadNumber<int64_t>(node, node.Text(), "a whole number");
    // A plain comparison would convert a negative value to unsigned: -1 for an int8_t would turn
    // huge and be refused as above 127.
    if (value < min || std::cmp_greater(value, max)) node.Fail(fmt::format("must be from {} to {}", min, max));
    return value;
}

int detail::ReadEnum(const Node& node, std::span<const NamedValue> names) {
    if (const auto value = FindValue(names, node.Text())) return *value;
    std::vector<std::string_view> choices;
    for (const NamedValue& entry : names) choices.push_back(entry.name);
    node.Fail(fmt::format("'{}' is none of: {}", node.Text(), fmt::join(choices, ", ")));
}

std::span<const Node> detail::ReadItems(const Node& node, size_t count) {
    if (!node.IsList() || node.Items().size() != count) node.Fail(fmt::format("expected a list of {}", count));
    return node.Items();
}

void detail::FailMissingComponent(const Node& node, const std::type_info& type) {
    node.Fail(fmt::format("'{}' has no {}", ReferenceScope::Resolve(node).Path(), TypeName(type)));
}

void ReadValue(const Node& node, bool& value) {
    if (node.Text() != "true" && node.Text() != "false") node.Fail("expected true or false");
    value = node.Text() == "true";
}

void ReadValue(const Node& node, float& value) {
    value = ReadNumber<float>(node, node.Text());
}
void ReadValue(const Node& node, double& value) {
    value = ReadNumber<double>(node, node.Text());
}
void ReadValue(const Node& node, std::string& value) {
    // Null gives an empty string here, where Text() would fail.
    value = node ? node.Text() : "";
}
void ReadValue(const Node& node, Node& value) {
    value = node;
}
void ReadValue(const Node& node, Vec2& value) {
    value = ReadVector<Vec2>(node);
}
void ReadValue(const Node& node, Vec3& value) {
    value = ReadVector<Vec3>(node);
}
void ReadValue(const Node& node, Vec4& value) {
    value = ReadVector<Vec4>(node);
}

void ReadValue(const Node& node, Quat& value) {
    value = node.IsScalar() ? FromYaw(node.As<float>()) : FromEuler(node.As<Vec3>());
}

void ReadValue(const Node& node, Color& value) {
    if (node.IsList()) {
        // Three channels get an alpha of 1. Any other count goes to Vec4, which fails unless there
        // are four.
        const Vec4 channels = node.Items().size() == 3 ? Vec4{node.As<Vec3>(), 1} : node.As<Vec4>();
        value = {channels.r, channels.g, channels.b, channels.a};
        return;
    }
    // Without quotes, YAML takes the # as the start of a comment, and the value arrives as null.
    if (!node) node.Fail("expected a colour; one that starts with # needs quotes");
    std::string_view text = node.Text();
    // The alpha stands last, so it must come off first. "sand*0.8/0.5" gives 0.5 and leaves
    // "sand*0.8", which then gives 0.8 and leaves "sand". The other way round, "0.8/0.5" would be
    // read as the brightness.
    const auto alpha = TakeSuffix(node, text, '/');
    const auto brightness = TakeSuffix(node, text, '*');
    const auto color = text.starts_with('#') ? Color::Parse(text) : Palette::Find(text);
    if (!color) node.Fail(fmt::format("'{}' is no colour of the palette", text));
    value = color->Brightened(brightness.value_or(1)).WithAlpha(alpha.value_or(color->a));
}

void ReadValue(const Node& node, Layer& value) {
    const auto layer = Layer::Find(node.Text());
    if (!layer) node.Fail(fmt::format("there is no layer '{}'", node.Text()));
    value = *layer;
}

void ReadValue(const Node& node, LayerMask& value) {
    if (node.IsMap()) {
        node.AllowOnly({"except"});
        // The exception is read as a mask itself, so it may be one name or a list.
        value = ~node.Require("except").As<LayerMask>();
    } else if (node.IsScalar()) {
        value = node.Text() == "all" ? LayerMask::All() : LayerMask::Of(node.As<Layer>());
    } else {
        // An empty list stays at no layers, and so does null, which has no items.
        value = LayerMask::None();
        for (const Node& item : node.Items()) value = value | item.As<LayerMask>();
    }
}

} // namespace pimlet
