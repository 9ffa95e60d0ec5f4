// The base of all behaviour. A component belongs to one object, and overrides the steps that it needs.
#pragma once

#include <string>
#include <typeinfo>
#include <vector>

#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"

namespace pimlet {

class Fields;

// A type's name as content writes it, without the namespace.
std::string TypeName(const std::type_info& type);

class Component : public Tracked {
public:
    virtual ~Component() = default;

    // Lists the authored fields, for loading, cloning and error messages. See engine/content/fields.h.
    virtual void Describe(Fields&) {}

    // Not available in the constructor: use OnCreate.
    SceneObject& Object() const { return *m_object; }

    void SetEnabled(bool enabled);
    bool IsEnabled() const { return m_enabled; }

    // Between OnEnable and OnDisable: enabled, and on an active object.
    bool IsActiveAndEnabled() const { return m_running; }

    // Removes this component alone, at the end of the frame.
    void Destroy();

    // Runs the routine up to its first wait at once. It goes on while the component is disabled, and ends when the
    // object is deactivated or the component destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();

    ComponentFactory Factory() const { return m_factory; }

protected:
    // Once, at the object's first activation, with the authored fields in place, even if the component is disabled.
    // All components that become active together are created before any of them is enabled.
    virtual void OnCreate() {}
    virtual void OnEnable() {}

    // Once, after the first OnEnable and before any per-frame step.
    virtual void OnStart() {}

    // Also before OnDestroy, and at quit.
    virtual void OnDisable() {}

    // Only if OnCreate ran. Everything that is destroyed together can still be reached.
    virtual void OnDestroy() {}

    // Components with a lower order take every step earlier. Equal ones go in the order they were activated.
    virtual int StepOrder() const { return 0; }

private:
    friend class Scene;
    friend class SceneObject;
    friend class ComponentSteps;

    enum Step : uint8_t { UPDATE = 1, FIXED_UPDATE = 2, LATE_UPDATE = 4 };

    // The per-frame steps. These defaults take the component off the step's list, so only overriders pay for one.
    virtual void OnUpdate() { m_wantedSteps &= ~UPDATE; }
    virtual void OnFixedUpdate() { m_wantedSteps &= ~FIXED_UPDATE; }
    virtual void OnLateUpdate() { m_wantedSteps &= ~LATE_UPDATE; }

    static void FollowActivation(std::vector<Component*> components);
    void RefreshRunning();

    SceneObject* m_object = nullptr;
    ComponentFactory m_factory = nullptr;
    std::vector<RoutineHandle> m_routines;
    uint64_t m_serial = 0;
    uint8_t m_wantedSteps = UPDATE | FIXED_UPDATE | LATE_UPDATE;
    uint8_t m_listedSteps = 0;
    bool m_enabled = true;
    bool m_created = false;
    bool m_running = false;
    bool m_started = false;
    bool m_ended = false;
};

} // namespace pimlet
