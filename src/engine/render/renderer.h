// The base of every component that draws something in the world: its materials, tint, overrides and visibility.
#pragma once

#include "engine/render/scene_view.h"
#include "engine/scene/component.h"

namespace pimlet {

class Renderer : public Component {
public:
    void Describe(Fields& fields) override;

    // One for each section of the mesh. They are shared, so give a renderer a Copy() before changing one.
    const std::vector<MaterialPtr>& Materials() const { return m_drawable.materials; }
    MaterialPtr GetMaterial() const { return Materials().empty() ? nullptr : Materials().front(); }
    void SetMaterials(std::vector<MaterialPtr> materials);
    // For every section.
    void SetMaterial(MaterialPtr material) { SetMaterials({std::move(material)}); }

    // Multiplies the vertices' colours. Unlike an override, it does not cost the renderer a draw call of its own.
    Color Tint() const { return m_drawable.tint; }
    void SetTint(Color tint);

    // Values that win over those of its materials, for this renderer alone.
    PropertySet& Overrides();

    ShadowMode Shadows() const { return m_drawable.shadows; }
    void SetShadows(ShadowMode mode);

    // Hides it whether or not it is enabled, so that two owners need not agree.
    bool IsDrawingOff() const { return m_drawingOff; }
    void SetDrawingOff(bool off);

    virtual Bounds WorldBounds() const = 0;

    // Whether it is inside the main camera's view.
    bool IsVisible() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

    // Brings the drawable's mesh, matrix and bounds up to date. False when there is nothing to draw.
    virtual bool PrepareToDraw(const SceneView& view) = 0;

    // Scenery that changes after all is drawn like anything else from then on.
    void StopBeingScenery();

    Drawable m_drawable;
    bool m_mayBeScenery = false;

private:
    friend class RenderWorld;

    size_t m_listIndex = 0;
    bool m_drawingOff = false;
    bool m_hasChanged = false;
};

} // namespace pimlet
