// Holds a 3D model in front of the camera so that it fills a widget, comes and goes with it, and sways a little.
#pragma once

#include "engine/canvas/widget.h"

namespace pimlet {

class ModelSlot : public CanvasPart {
public:
    void Describe(Fields& fields) override;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

    Ref<SceneObject> m_model;
    float m_modelWidth = 1;
    float m_distance = 4;
};

} // namespace pimlet
