// On the menu camera: what stands in the town only for the menus is there for as long as that camera is.
#pragma once

#include "engine/content/fields.h"

namespace pimlet {

class MenuStage : public Component {
public:
    void Describe(Fields& fields) override { fields.Required("stage", m_stage); }

private:
    void OnEnable() override { m_stage->SetActive(true); }
    void OnDisable() override {
        if (m_stage) m_stage->SetActive(false);
    }

    Ref<SceneObject> m_stage;
};

} // namespace pimlet
