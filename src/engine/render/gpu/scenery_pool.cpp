/*
 * Collects world-space vertices of still objects and hands out indices into them. Indices()
 * converts a section once and queues its vertices, and Upload() appends the queue to the vertex
 * buffer and replaces the index buffer with the list to draw. Indices count uploaded and queued
 * vertices together, so the queue must be appended in order.
 */
#include "engine/render/gpu/scenery_pool.h"

namespace pimlet {

SceneryPool::SceneryPool() : m_mesh{GlName(GlKind::VertexArray), GlName(GlKind::Buffer), GlName(GlKind::Buffer)} {}

void SceneryPool::ForgetBefore(uint32_t firstStillId) {
    if (firstStillId == m_firstStillId) return;
    // Keeps the buffer and its capacity, and refills it from the start. References that Indices()
    // returned earlier are no longer valid.
    m_firstStillId = firstStillId;
    m_sections.clear();
    m_pending.clear();
    m_uploaded = 0;
}

const std::vector<uint32_t>& SceneryPool::Indices(const Drawable& drawable, int section, Detail detail) {
    // The object's id fills the upper 32 bits, and the section and detail share the lower ones.
    const uint64_t key = uint64_t{drawable.stillId} << 32 | (section * DETAIL_LEVELS + static_cast<int>(detail));
    const auto [entry, isNew] = m_sections.try_emplace(key);
    std::vector<uint32_t>& indices = entry->second;
    if (!isNew) return indices;

    const MeshData& data = drawable.mesh->Data(section, detail);
    const auto firstVertex = static_cast<uint32_t>(m_uploaded + m_pending.size());
    // The inverse transpose keeps normals perpendicular to surfaces under uneven scaling.
    const Mat3 turn = glm::transpose(glm::inverse(Mat3{drawable.toWorld}));
    for (size_t i = 0; i < data.positions.size(); ++i) {
        MeshVertex vertex = MeshVertex::From(data, i);
        vertex.position = drawable.toWorld * Vec4{vertex.position, 1};
        vertex.normal = Normalized(turn * vertex.normal);
        vertex.color = vertex.color * drawable.tint;
        m_pending.push_back(vertex);
    }

    indices = data.indices;
    // With 1000 vertices uploaded and 200 queued, the section starts at 1200 and its index 3
    // becomes 1203.
    for (uint32_t& index : indices) index += firstVertex;
    // A mirroring transform flips the winding. Reversing 0 1 2 3 4 5 into 5 4 3 2 1 0 keeps the
    // triangles and turns each one back.
    if (glm::determinant(turn) < 0) std::ranges::reverse(indices);
    return indices;
}

void SceneryPool::Grow(size_t capacity) {
    GlName larger(GlKind::Buffer);
    glBindBuffer(GL_COPY_WRITE_BUFFER, larger.Id());
    glBufferData(GL_COPY_WRITE_BUFFER, capacity * sizeof(MeshVertex), nullptr, GL_STATIC_DRAW);
    glBindBuffer(GL_COPY_READ_BUFFER, m_mesh.vertices.Id());
    glCopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, 0, 0, m_uploaded * sizeof(MeshVertex));
    // The move swaps the two names, so the old buffer is freed with `larger`.
    m_mesh.vertices = std::move(larger);
    m_capacity = capacity;
}

const GpuMesh& SceneryPool::Upload(const std::vector<uint32_t>& indices) {
    const size_t total = m_uploaded + m_pending.size();
    // Adds half again as headroom: 1000 vertices reserve room for 1500.
    if (total > m_capacity) Grow(total + total / 2);
    // Comes after Grow(), because the vertex array must point at the new buffer.
    m_mesh.Attach();
    if (!m_pending.empty()) {
        glBufferSubData(GL_ARRAY_BUFFER, m_uploaded * sizeof(MeshVertex), m_pending.size() * sizeof(MeshVertex),
                        m_pending.data());
        m_uploaded = total;
        // Assigning a new vector gives back the memory, which clear() would keep.
        m_pending = std::vector<MeshVertex>();
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(uint32_t), indices.data(), GL_STREAM_DRAW);
    return m_mesh;
}

} // namespace pimlet
