// Fills a test scene with dummy figures. The keypad picks a preset count, [ and ] change it by ten, - and = by one.
#pragma once

#include <string>
#include <vector>

#include "engine/content/object_template.h"
#include "engine/scene/component.h"

namespace pimlet {

class PerfBotSpawner : public Component {
public:
    static int ActiveBotCount();

    void Describe(Fields& fields) override;
    void SetCount(int target);

private:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void SpawnOne();

    ObjectTemplate m_botTemplate;
    std::vector<std::string> m_motionClips;
    bool m_disableOtherScripts = true;
    int m_columns = 12;
    float m_spacing = 1.5f;
    Ref<SceneObject> m_origin;
    float m_wanderRadius = 0;
    std::vector<int> m_presetCounts{0, 20, 40, 70, 100, 140};
    int m_startPresetIndex = 0;

    Ref<SceneObject> m_container;
    std::vector<Ref<SceneObject>> m_bots;
    int m_counter = 0;
};

} // namespace pimlet
