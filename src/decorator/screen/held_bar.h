// The bar above the dock while a piece is in hand: its keys for the mouse, or buttons for a gamepad and for fingers,
// and the bin.
#pragma once

#include "decorator/placement/poster_resizer.h"
#include "decorator/session/pointer_kind.h"

namespace pimlet {

class Image;
class Slider;

class HeldBar : public Tracked {
public:
    HeldBar(SceneObject& root, RoomEditor& editor, PosterResizer& resizer);

    bool IsOverTrash(Vec2 pointer) const;
    void SetTrashHot(bool hot);
    void Update(PointerKind pointer);

private:
    void BuildHeldSizeControls();
    void CreateSizeSlider(SceneObject& parent);
    void BuildTrash();

    RoomEditor& m_editor;
    PosterResizer& m_resizer;
    Ref<SceneObject> m_bar, m_heldLegend, m_sizeLegend, m_sizeSliderRoot, m_turnButton;
    Ref<Slider> m_sizeSlider;
    Ref<Image> m_trash;
};

} // namespace pimlet
