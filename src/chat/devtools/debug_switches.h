// Small aids for test scenes, each worked by a key or a button.
#pragma once

#include <string>

#include "engine/content/object_template.h"
#include "engine/scene/component.h"

namespace pimlet {

// Keypad 0 hides or shows the neighbours, and keypad 1 steps through the texture resolutions.
class DebugPerf : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnUpdate() override;

    Ref<SceneObject> m_npcParentObject;
};

// Puts the local avatar on a target, when a button on the same object is clicked.
class DebugTeleport : public Component {
public:
    void Describe(Fields& fields) override;
    void Teleport();

private:
    void OnCreate() override;

    Ref<SceneObject> m_target;
};

// Keypad 8 scatters ten copies of a template in a box, and keypad 9 hides or shows them all.
class PimletSpawnerDebug : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnUpdate() override;

    ObjectTemplate m_debugTemplate;
    Ref<SceneObject> m_spawnParent, m_spawnStart, m_spawnEnd;
};

// Left Control with P hides or shows an overlay.
class ToggleStatsOverlay : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnUpdate() override;

    Ref<SceneObject> m_overlayObject;
};

// The settings of a hint for slow browsers. No build shows it yet.
class LowFPSWarning : public Component {
public:
    void Describe(Fields& fields) override;

private:
    float m_timeToWaitBeforeWarning = 20;
    std::string m_warningMessage =
        "The game runs slowly here. The desktop version, which you can download, is smoother.";
};

// Marks the object that would pick a transport for a test scene. It has nothing to do yet.
class TransportSetter : public Component {};

} // namespace pimlet
