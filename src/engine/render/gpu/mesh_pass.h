// Draws a list of meshes with as few calls as it allows: scenery merged, and repeats as instances.
#pragma once

#include <span>

#include "engine/render/draw_list.h"
#include "engine/render/gpu/device.h"
#include "engine/render/gpu/scenery_pool.h"

namespace pimlet {

class MeshPass {
public:
    explicit MeshPass(Device& device) : m_device(device) {}

    SceneryPool& Scenery() { return m_scenery; }

    // `lighting` holds the defines that switch on the dearer parts of common/lighting.glsl.
    void DrawColor(std::span<const DrawItem> items, const std::string& lighting);
    void DrawDepth(std::span<const DrawItem> items);

private:
    // `first` and `count` are indices for merged scenery, and instances otherwise.
    struct Batch {
        const DrawItem* item = nullptr;
        size_t first = 0;
        size_t count = 0;
    };

    void Prepare(std::span<const DrawItem> items);
    void AddInstance(const Drawable& drawable);
    void UploadBones();
    void Draw(const Batch& batch);

    Device& m_device;
    SceneryPool m_scenery;
    const GpuMesh* m_sceneryMesh = nullptr;
    std::vector<Batch> m_batches;
    std::vector<uint32_t> m_sceneryIndices;
    std::vector<MeshInstance> m_instances;
    std::vector<std::array<Vec4, 3>> m_bones;
    GlName m_instanceBuffer{GlKind::Buffer};
    GlName m_boneTexture;
    int m_boneRows = 0;
};

} // namespace pimlet
