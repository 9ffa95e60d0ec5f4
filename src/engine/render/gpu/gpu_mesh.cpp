/*
 * Packs mesh data into one interleaved vertex layout, uploads it when its version changes, and
 * describes it to OpenGL. Attach() sets up the vertex attributes, and Bind() later points the
 * instance attributes at a range of a shared instance buffer. A mesh must therefore go through
 * Of() and then Bind() before it is drawn.
 */
#include "engine/render/gpu/gpu_mesh.h"

#include "engine/render/gpu/gl_offset.h"

namespace pimlet {
namespace {

constexpr GLuint FIRST_INSTANCE_ATTRIBUTE = 5;
constexpr GLuint ATTRIBUTE_COUNT = 10;

template <class Record>
void PointAt(GLuint attribute, int size, size_t offset, GLenum type = GL_FLOAT) {
    glVertexAttribPointer(attribute, size, type, GL_FALSE, sizeof(Record), GlOffset(offset));
}

} // namespace

// The positions decide how many vertices there are, so `index` must lie within them. The other
// arrays may be shorter or empty, and a vertex beyond their end keeps its defaults, such as UP for
// the normal.
MeshVertex MeshVertex::From(const MeshData& data, size_t index) {
    MeshVertex vertex{data.positions[index], UP};
    if (index < data.normals.size()) vertex.normal = data.normals[index];
    if (index < data.uvs.size()) vertex.uv = data.uvs[index];
    if (index < data.colors.size()) vertex.color = data.colors[index];
    if (index < data.skin.size()) {
        const VertexSkin& skin = data.skin[index];
        // The weight becomes a byte, so 0.2 is stored as 51. Attach() passes it unnormalised, and
        // the shader receives 51 rather than 0.2.
        vertex.skin = {skin.boneA, skin.boneB, static_cast<uint8_t>(RoundToInt(skin.weightB * 255))};
    }
    return vertex;
}

void GpuMesh::Attach() {
    // The vertex array comes first because it records the index buffer and attribute pointers set
    // after it.
    glBindVertexArray(vertexArray.Id());
    glBindBuffer(GL_ARRAY_BUFFER, vertices.Id());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices.Id());
    PointAt<MeshVertex>(0, 3, offsetof(MeshVertex, position));
    PointAt<MeshVertex>(1, 3, offsetof(MeshVertex, normal));
    PointAt<MeshVertex>(2, 2, offsetof(MeshVertex, uv));
    PointAt<MeshVertex>(3, 4, offsetof(MeshVertex, color));
    PointAt<MeshVertex>(4, 3, offsetof(MeshVertex, skin), GL_UNSIGNED_BYTE);
    for (GLuint attribute = 0; attribute < ATTRIBUTE_COUNT; ++attribute) {
        glEnableVertexAttribArray(attribute);
        // The comparison gives 0 or 1: attributes 0 to 4 advance per vertex, and 5 to 9 per
        // instance.
        glVertexAttribDivisor(attribute, attribute >= FIRST_INSTANCE_ATTRIBUTE);
    }
}

void GpuMesh::Bind(GLuint buffer, size_t first) const {
    glBindVertexArray(vertexArray.Id());
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // The starting instance is built into the pointers, so the draw call itself counts instances
    // from 0.
    const size_t start = first * sizeof(MeshInstance);
    for (GLuint row = 0; row < 3; ++row) {
        PointAt<MeshInstance>(FIRST_INSTANCE_ATTRIBUTE + row, 4, start + row * sizeof(Vec4));
    }
    PointAt<MeshInstance>(FIRST_INSTANCE_ATTRIBUTE + 3, 4, start + offsetof(MeshInstance, tint));
    PointAt<MeshInstance>(FIRST_INSTANCE_ATTRIBUTE + 4, 1, start + offsetof(MeshInstance, firstBone));
}

const GpuMesh& GpuMesh::Of(Mesh& mesh, int section, Detail detail) {
    mesh.m_gpu.resize(mesh.SectionCount() * DETAIL_LEVELS);
    // Without a recipe, all levels of detail share the section's first slot, which avoids
    // uploading the same data again.
    auto& slot = mesh.m_gpu[section * DETAIL_LEVELS + (mesh.Recipe() ? static_cast<int>(detail) : 0)];
    // A vertex array from an abandoned context counts as empty, so the slot is rebuilt with
    // version 0 and then filled again.
    if (!slot || !slot->vertexArray) {
        slot = std::make_shared<GpuMesh>(
            GpuMesh{GlName(GlKind::VertexArray), GlName(GlKind::Buffer), GlName(GlKind::Buffer)});
    }
    if (slot->version == mesh.m_version) return *slot;

    const MeshData& data = mesh.Data(section, detail);
    std::vector<MeshVertex> packed(data.positions.size());
    for (size_t i = 0; i < packed.size(); ++i) packed[i] = MeshVertex::From(data, i);

    const GLenum usage = mesh.m_version > 1 ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    slot->Attach();
    glBufferData(GL_ARRAY_BUFFER, packed.size() * sizeof(MeshVertex), packed.data(), usage);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, data.indices.size() * sizeof(uint32_t), data.indices.data(), usage);
    slot->indexCount = data.indices.size();
    slot->version = mesh.m_version;
    return *slot;
}

} // namespace pimlet
