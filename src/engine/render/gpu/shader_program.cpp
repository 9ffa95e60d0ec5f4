/*
 * Builds GLSL programs out of text files and feeds them their uniforms. ShaderLibrary::Use looks a
 * request up in its map and constructs the program on a miss: both stages are expanded, compiled
 * and attached, the pair is linked, and FindUniforms notes where each material property goes.
 * SetProperties later walks that list instead of asking OpenGL again. The Set methods and
 * SetProperties write to whichever program is current, so Use has to come first.
 */
#include "engine/render/gpu/shader_program.h"

#include <fstream>
#include <sstream>

#include "engine/base/application.h"
#include "engine/base/log.h"
#include "engine/render/gpu/gpu_texture.h"

namespace pimlet {
namespace {

// GLSL ES wants #version on the very first line, so everything else, defines included, is appended
// after this. Samplers default to low precision there, hence the separate line for sampler2D.
constexpr std::string_view PREAMBLE = "#version 300 es\nprecision highp float;\nprecision highp sampler2D;\n";
constexpr std::string_view INCLUDE = "#include ";

// Engine textures sit on fixed units, so a pass can bind one without knowing which program will
// read it. Names that share a unit, as u_texture2 and u_bloom do, cannot show different textures
// in one program.
const std::map<std::string, int, std::less<>> SAMPLER_UNITS = {
    {"u_texture2", UNIT_SECOND},
    {"u_bloom", UNIT_SECOND},
    {"u_stillShadowMap", UNIT_STILL_SHADOW},
    {"u_movingShadowMap", UNIT_MOVING_SHADOW},
    {"u_lampShadowMap", UNIT_LAMP_SHADOW},
    {"u_heights", UNIT_HEIGHTS},
    {"u_noise", UNIT_NOISE},
    {"u_bones", UNIT_BONES},
};

// Any argument but the two keywords loses its first and last character, the quotes: the ten
// characters of "fog.glsl" become the eight between them. Nothing may follow the closing quote.
std::string IncludedFile(const std::string& argument, const ShaderRequest& request) {
    if (argument == "SURFACE") return request.surface + ".glsl";
    if (argument == "DISPLACE") return "displace/" + request.displace + ".glsl";
    return argument.substr(1, argument.size() - 2);
}

// Each file restarts the line count, so the compiler's messages point at lines that the author can find.
std::string Expand(const std::string& file, const ShaderRequest& request) {
    // Paths start at the shaders folder, also for a file included from a subfolder.
    std::ifstream stream(Application::ContentDir() / "shaders" / file);
    // An unreadable file turns into a compile error, so it is reported through the same log
    // message as a mistake in the source.
    if (!stream) return "#error cannot read " + file + "\n";
    std::string source = "#line 1\n";
    int number = 1;
    for (std::string line; std::getline(stream, line); ++number) {
        if (line.starts_with(INCLUDE)) {
            source += Expand(IncludedFile(line.substr(INCLUDE.size()), request), request);
            source += fmt::format("#line {}\n", number + 1);
        } else {
            source += line + '\n';
        }
    }
    return source;
}

void AttachStage(GLuint program, GLenum stage, const std::string& file, const ShaderRequest& request) {
    std::string source(PREAMBLE);
    std::istringstream defines(request.defines);
    // "FOG SOFT" gives two #define lines, ahead of the pass file so that its conditionals see
    // them.
    for (std::string name; defines >> name;) source += "#define " + name + '\n';
    source += Expand("passes/" + file, request);

    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        char message[2048] = "";
        glGetShaderInfoLog(shader, sizeof message, nullptr, message);
        Log::Error("[Render] Cannot compile {} for '{}': {}", file, request.surface, message);
    }
    // A shader that failed to compile is attached all the same. Linking then fails, and that is
    // how the constructor learns of it.
    glAttachShader(program, shader);
    // This only marks the shader for deletion. OpenGL keeps it for as long as it is attached to
    // the program.
    glDeleteShader(shader);
}

// What a uniform holds when nothing sets it: whatever changes the picture least.
Vec4 FallbackFor(std::string_view name) {
    if (name == "_Tiling") return {1, 1, 0, 0};
    return Vec4(name == "_BaseColor" || name == "_Color" || name == "_Brightness" ? 1 : 0);
}

Vec4 ShaderValue(const PropertySet::Property& property) {
    const Vec4& value = property.value;
    return property.isColor ? Color{value.r, value.g, value.b, value.a}.ToLinear() : value;
}

} // namespace

ShaderProgram::ShaderProgram(const ShaderRequest& request) : m_program(GlKind::Program) {
    AttachStage(m_program.Id(), GL_VERTEX_SHADER, request.vertex, request);
    AttachStage(m_program.Id(), GL_FRAGMENT_SHADER, request.fragment, request);
    glLinkProgram(m_program.Id());
    GLint linked = 0;
    glGetProgramiv(m_program.Id(), GL_LINK_STATUS, &linked);
    if (!linked) {
        char message[2048] = "";
        glGetProgramInfoLog(m_program.Id(), sizeof message, nullptr, message);
        Log::Error("[Render] Cannot link {} for '{}': {}", request.fragment, request.surface, message);
        // The empty name is what IsValid tests, so every later Use of this request gets null.
        m_program = {};
        return;
    }
    // FindUniforms assigns sampler units with glUniform1i, which acts on the current program.
    Use();
    FindUniforms();
}

// Active uniforms fall into three groups: engine samplers get their fixed unit once and for all,
// names with an underscore become material properties, and the rest are left to Set.
void ShaderProgram::FindUniforms() {
    GLint count = 0;
    glGetProgramiv(m_program.Id(), GL_ACTIVE_UNIFORMS, &count);
    int nextUnit = UNIT_MAIN;
    for (GLint index = 0; index < count; ++index) {
        char name[128] = "";
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(m_program.Id(), index, sizeof name, nullptr, &size, &type, name);
        const GLint location = glGetUniformLocation(m_program.Id(), name);
        if (const auto known = SAMPLER_UNITS.find(name); known != SAMPLER_UNITS.end()) {
            glUniform1i(location, known->second);
        } else if (name[0] == '_') {
            // Units are handed out in the order OpenGL lists the samplers, and stop at UNIT_SECOND
            // so that a material's maps do not climb any further.
            const int unit = type == GL_SAMPLER_2D ? std::min<int>(nextUnit++, UNIT_SECOND) : 0;
            if (type == GL_SAMPLER_2D) glUniform1i(location, unit);
            m_properties.push_back({name, location, type, unit, FallbackFor(name)});
        }
    }
}

void ShaderProgram::Set(const char* name, float value) const {
    // A name the program lacks, or that the compiler dropped as unused, has location -1, which
    // OpenGL ignores. Callers may therefore set a uniform without checking that it exists.
    glUniform1f(glGetUniformLocation(m_program.Id(), name), value);
}

void ShaderProgram::Set(const char* name, Vec4 value) const {
    glUniform4fv(glGetUniformLocation(m_program.Id(), name), 1, &value.x);
}

void ShaderProgram::Set(const char* name, const Mat4& value) const {
    glUniformMatrix4fv(glGetUniformLocation(m_program.Id(), name), 1, GL_FALSE, &value[0].x);
}

void ShaderProgram::SetProperties(std::initializer_list<const PropertySet*> sets, Texture& white) const {
    for (const Uniform& uniform : m_properties) {
        const PropertySet::Property* property = nullptr;
        for (const PropertySet* set : sets) {
            // Earlier sets win, and null sets are skipped, so optional overrides can be passed
            // straight in ahead of the material.
            if (set && !property) property = set->Find(uniform.name);
        }
        const Vec4 value = property ? ShaderValue(*property) : uniform.fallback;
        switch (uniform.type) {
            // Smaller types take the leading components: a vec2 reads x and y of the same Vec4.
            case GL_FLOAT: glUniform1f(uniform.location, value.x); break;
            case GL_FLOAT_VEC2: glUniform2fv(uniform.location, 1, &value.x); break;
            case GL_FLOAT_VEC3: glUniform3fv(uniform.location, 1, &value.x); break;
            case GL_FLOAT_VEC4: glUniform4fv(uniform.location, 1, &value.x); break;
            case GL_SAMPLER_2D:
                // A property found without a texture also gets white. Later sets are not searched
                // for a better one.
                BindTexture(uniform.unit, GpuTexture::Of(property && property->texture ? *property->texture : white));
                break;
        }
    }
}

const ShaderProgram* ShaderLibrary::Use(const ShaderRequest& request) {
    // The program is built only when all five strings of the request form a new key. A failed one
    // stays in the map too, so it is compiled and logged once rather than every frame. Map nodes
    // do not move, which keeps returned pointers good while others are added.
    const ShaderProgram& program = m_programs.try_emplace(request, request).first->second;
    if (!program.IsValid()) return nullptr;
    program.Use();
    return &program;
}

} // namespace pimlet
