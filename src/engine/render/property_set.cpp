/*
 * Stores properties in a plain list searched by name, with one entry for each name. The setters
 * all go through Set, which keeps names unique, and the getters go through Find.
 */
#include "engine/render/property_set.h"

#include "engine/base/process_wide.h"

namespace pimlet {
namespace {

ProcessWide<PropertySet> s_globals;

} // namespace

PropertySet& PropertySet::Globals() {
    return *s_globals;
}

void PropertySet::Set(Property property) {
    const auto existing = std::ranges::find(m_properties, property.name, &Property::name);
    if (existing == m_properties.end()) {
        m_properties.push_back(std::move(property));
    } else {
        *existing = std::move(property);
    }
}

void PropertySet::SetVector(std::string_view name, Vec4 value) {
    Set({.name = std::string(name), .value = value});
}

void PropertySet::SetColor(std::string_view name, Color color) {
    Set({.name = std::string(name), .value = {color.r, color.g, color.b, color.a}, .isColor = true});
}

void PropertySet::SetTexture(std::string_view name, TexturePtr texture) {
    Set({.name = std::string(name), .texture = std::move(texture)});
}

void PropertySet::Remove(std::string_view name) {
    std::erase_if(m_properties, [&](const Property& property) { return property.name == name; });
}

// The pointer leads into the list, so it must not be kept across a call that sets, removes or
// clears properties.
const PropertySet::Property* PropertySet::Find(std::string_view name) const {
    const auto found = std::ranges::find(m_properties, name, &Property::name);
    return found == m_properties.end() ? nullptr : &*found;
}

Vec4 PropertySet::GetVector(std::string_view name) const {
    const Property* property = Find(name);
    return property ? property->value : Vec4{};
}

Color PropertySet::GetColor(std::string_view name) const {
    const Property* property = Find(name);
    if (!property) return Color::White();
    // White is only for a missing name. An entry set as a texture is found, and reads as its zero
    // value.
    return {property->value.r, property->value.g, property->value.b, property->value.a};
}

TexturePtr PropertySet::GetTexture(std::string_view name) const {
    const Property* property = Find(name);
    return property ? property->texture : nullptr;
}

} // namespace pimlet
