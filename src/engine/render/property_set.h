// Named values for a shader's uniforms, such as "_BaseColor". A material has one set, and a renderer may lay
// another over it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/color.h"
#include "engine/render/texture.h"

namespace pimlet {

class PropertySet {
public:
    struct Property {
        std::string name;
        Vec4 value;
        TexturePtr texture;
        bool isColor = false; // reaches the shader in linear light
    };

    // What every shader sees where neither its renderer nor its material gives a value.
    static PropertySet& Globals();

    void SetFloat(std::string_view name, float value) { SetVector(name, {value, 0, 0, 0}); }
    void SetVector(std::string_view name, Vec4 value);
    void SetColor(std::string_view name, Color color);
    void SetTexture(std::string_view name, TexturePtr texture);
    void Remove(std::string_view name);
    void Clear() { m_properties.clear(); }

    // A missing property reads as zero, white or no texture.
    float GetFloat(std::string_view name) const { return GetVector(name).x; }
    Vec4 GetVector(std::string_view name) const;
    Color GetColor(std::string_view name) const;
    TexturePtr GetTexture(std::string_view name) const;

    const Property* Find(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    bool IsEmpty() const { return m_properties.empty(); }

private:
    void Set(Property property);

    std::vector<Property> m_properties;
};

} // namespace pimlet
