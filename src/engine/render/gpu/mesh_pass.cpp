/*
 * Turns a list of draw items into batches and draws them with either colour or depth shaders.
 * Prepare() gathers scenery indices, instances and bones for the whole list and uploads them, and
 * Draw() then reads ranges of those buffers. The buffers are refilled for each list, so one list
 * is drawn completely before the next is prepared.
 */
#include "engine/render/gpu/mesh_pass.h"

#include "engine/render/gpu/gpu_texture.h"

namespace pimlet {
namespace {

constexpr int BONES_PER_ROW = 64; // as in mesh.vert

// The matrix is stored by columns, so a move of 5 along x sits in matrix[3][0] and ends up as the
// w of the first row. The fourth row is dropped, which suits transforms without perspective.
std::array<Vec4, 3> RowsOf(const Mat4& matrix) {
    const auto row = [&](int i) { return Vec4{matrix[0][i], matrix[1][i], matrix[2][i], matrix[3][i]}; };
    return {row(0), row(1), row(2)};
}

void Enable(GLenum capability, bool on) {
    on ? glEnable(capability) : glDisable(capability);
}

void ApplyState(const Material& material) {
    Enable(GL_CULL_FACE, !material.twoSided);
    Enable(GL_DEPTH_TEST, material.depthTest);
    Enable(GL_BLEND, material.blend != BlendMode::Opaque);
    Enable(GL_POLYGON_OFFSET_FILL, material.depthBias != 0);
    // Negative values pull the surface towards the viewer: a bias of 1 gives a factor of -0.5 and
    // -2 units.
    glPolygonOffset(-material.depthBias * 0.5f, -material.depthBias * 2);
    glDepthMask(material.blend == BlendMode::Opaque);
    const GLenum kept = material.blend == BlendMode::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA;
    // Alpha has factors of its own so that coverage builds up: 0.5 drawn over 0.5 leaves 0.5 + 0.5
    // * 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, kept, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

std::string SkinDefine(const DrawItem& item) {
    return item.drawable->bones.empty() ? "" : "SKINNED ";
}

} // namespace

void MeshPass::AddInstance(const Drawable& drawable) {
    // The bone count before this drawable's own bones are added is the index of its first one. If
    // 40 bones are already listed, it stores 40.
    m_instances.push_back({RowsOf(drawable.toWorld), drawable.tint.ToLinear(), static_cast<float>(m_bones.size())});
    for (const Mat4& bone : drawable.bones) m_bones.push_back(RowsOf(bone));
}

void MeshPass::UploadBones() {
    // Rounds up to whole rows: 65 bones need (65 + 63) / 64 = 2. The texture is then made with 4
    // rows, so that a slightly larger list does not replace it again.
    const int rows = static_cast<int>(m_bones.size() + BONES_PER_ROW - 1) / BONES_PER_ROW;
    if (rows > m_boneRows) {
        m_boneRows = rows * 2;
        m_boneTexture = CreateGlTexture(GL_RGBA32F, BONES_PER_ROW * 3, m_boneRows, GL_NEAREST);
    }
    // The upload reads complete rows, so the last one is padded to keep it within the vector.
    m_bones.resize(static_cast<size_t>(rows) * BONES_PER_ROW);
    BindTexture(UNIT_BONES, m_boneTexture.Id());
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, BONES_PER_ROW * 3, rows, GL_RGBA, GL_FLOAT, m_bones.data());
}

void MeshPass::Prepare(std::span<const DrawItem> items) {
    m_batches.clear();
    m_sceneryIndices.clear();
    m_bones.clear();
    m_instances.assign(1, {}); // the scenery's, which leaves it where it is

    for (const DrawItem& item : items) {
        // An item is compared with the last batch alone, so items that could share a call must be
        // neighbours in the list. Batches point into `items`, which must outlive the drawing.
        if (m_batches.empty() || !CanBatch(*m_batches.back().item, item)) {
            m_batches.push_back({&item, item.merged ? m_sceneryIndices.size() : m_instances.size()});
        }
        if (item.merged) {
            const std::vector<uint32_t>& indices = m_scenery.Indices(*item.drawable, item.section, item.detail);
            m_sceneryIndices.insert(m_sceneryIndices.end(), indices.begin(), indices.end());
            m_batches.back().count += indices.size();
        } else {
            AddInstance(*item.drawable);
            ++m_batches.back().count;
        }
    }

    // Waits until the loop has asked for all sections, because asking for a new one adds vertices
    // that must be uploaded too.
    if (!m_sceneryIndices.empty()) m_sceneryMesh = &m_scenery.Upload(m_sceneryIndices);
    if (!m_bones.empty()) UploadBones();
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceBuffer.Id());
    glBufferData(GL_ARRAY_BUFFER, m_instances.size() * sizeof(MeshInstance), m_instances.data(), GL_STREAM_DRAW);
}

void MeshPass::Draw(const Batch& batch) {
    const DrawItem& item = *batch.item;
    glFrontFace(item.mirrored ? GL_CCW : GL_CW);
    if (item.merged) {
        m_sceneryMesh->Bind(m_instanceBuffer.Id(), 0);
        m_device.DrawTriangles(batch.first, batch.count);
    } else {
        // Of() may upload and so change the bound buffers, which is why Bind() comes after it.
        const GpuMesh& mesh = GpuMesh::Of(*item.drawable->mesh, item.section, item.detail);
        mesh.Bind(m_instanceBuffer.Id(), batch.first);
        m_device.DrawTriangles(0, mesh.indexCount, batch.count);
    }
}

void MeshPass::DrawColor(std::span<const DrawItem> items, const std::string& lighting) {
    Prepare(items);
    for (const Batch& batch : m_batches) {
        const Material& material = *batch.item->material;
        const std::string defines = SkinDefine(*batch.item) + lighting;
        const ShaderProgram* program =
            m_device.shaders.Use({"mesh.vert", "mesh.frag", material.shader, material.displace, defines});
        if (!program) continue;
        // The first item's overrides serve the whole batch, so CanBatch() must not join items that
        // need different ones.
        program->SetProperties({&batch.item->drawable->overrides, &material, &PropertySet::Globals()}, m_device.white);
        ApplyState(material);
        Draw(batch);
    }
}

void MeshPass::DrawDepth(std::span<const DrawItem> items) {
    Prepare(items);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE); // thin things cast from either side
    for (const Batch& batch : m_batches) {
        if (m_device.shaders.Use({"mesh.vert", "depth.frag", "", "none", SkinDefine(*batch.item)})) Draw(batch);
    }
}

} // namespace pimlet
