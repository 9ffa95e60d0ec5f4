// Beside a HouseInterior: marks the room as one that the editor can work on, says which parts of the scene are its
// shell, and furnishes it before any server has answered.
#pragma once

#include "engine/scene/component.h"

namespace pimlet {

class HouseInterior;

class DecorationZone : public Component {
public:
    static constexpr float FLOOR_TOLERANCE = 0.5f;
    static constexpr float ABOVE_FLOOR = 1.5f;

    // The enabled ones.
    static std::vector<DecorationZone*> All();

    void Describe(Fields& fields) override;

    HouseInterior& Interior() const;
    const std::string& Title() const { return m_title.empty() ? Object().Name() : m_title; }
    // The part of the scene whose colliders may belong to the room, if any.
    SceneObject* SearchRoot() const { return m_searchRoot.Get(); }
    // Whether a door or an arrival point at this world position is on the room's floor.
    bool Contains(Vec3 position) const;

private:
    void OnCreate() override;
    void OnStart() override;

    std::string m_title;
    Ref<SceneObject> m_searchRoot;
    std::vector<std::string> m_shellPaths;
};

} // namespace pimlet
