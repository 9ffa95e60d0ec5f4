// A linked pair of shaders from content/shaders, and the library that compiles each pair when it is first used.
#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "engine/render/gpu/gl_name.h"
#include "engine/render/property_set.h"

namespace pimlet {

struct ShaderRequest {
    std::string vertex; // file names inside content/shaders/passes
    std::string fragment;
    std::string surface;  // what `#include SURFACE` stands for
    std::string displace; // what `#include DISPLACE` stands for
    std::string defines;  // names, with spaces between

    // NOLINTNEXTLINE(modernize-use-nullptr): clang-tidy 14 takes the 0 in the generated comparison for a pointer.
    auto operator<=>(const ShaderRequest&) const = default;
};

class ShaderProgram {
public:
    // One that fails to build logs why, and is not valid.
    explicit ShaderProgram(const ShaderRequest& request);

    bool IsValid() const { return static_cast<bool>(m_program); }
    void Use() const { glUseProgram(m_program.Id()); }

    void Set(const char* name, float value) const;
    void Set(const char* name, Vec4 value) const;
    void Set(const char* name, const Mat4& value) const;

    // Gives every uniform whose name starts with an underscore its value from the first set that has one.
    void SetProperties(std::initializer_list<const PropertySet*> sets, Texture& white) const;

private:
    struct Uniform {
        std::string name;
        GLint location = 0;
        GLenum type = 0;
        int unit = 0;
        Vec4 fallback;
    };

    void FindUniforms();

    GlName m_program;
    std::vector<Uniform> m_properties;
};

class ShaderLibrary {
public:
    // Makes the program current. Null when it could not be built.
    const ShaderProgram* Use(const ShaderRequest& request);

private:
    std::map<ShaderRequest, ShaderProgram> m_programs;
};

} // namespace pimlet
