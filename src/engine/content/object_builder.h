// Turns authored objects into scene objects. First every object and component is made, then the fields are read, so a
// reference may point forwards. docs/content.md describes the keys.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/content/node.h"
#include "engine/scene/component.h"

namespace pimlet {

struct RepeatSlot;

class ObjectBuilder {
public:
    // Handles an object key that stands for components, such as `parts:` or `collider:`.
    using Shorthand = std::function<void(ObjectBuilder& builder, const Node& value)>;

    static void RegisterComponent(const std::type_info& type, ComponentFactory factory);
    static void RegisterShorthand(std::string key, Shorthand shorthand);

    // Builds a list of objects and activates them together.
    static std::vector<SceneObject*> Build(const Node& objects, SceneObject* parent = nullptr);
    // The same, but leaves them inactive. Gives all the top-level objects, and those that are meant to be active.
    struct Dormant {
        std::vector<SceneObject*> all;
        std::vector<SceneObject*> toActivate;
    };
    static Dormant BuildDormant(const Node& objects, SceneObject* parent = nullptr);
    static SceneObject& BuildInactive(const Node& object, SceneObject* parent);

    // The files that an `include` stands for: one scene file, or all of a folder's when it ends in a slash.
    static std::vector<std::string> IncludedFiles(const Node& include);

    // For a shorthand: the object being built, still inactive, and all that was authored for it.
    SceneObject& Object() const { return *m_object; }
    const Node& Authored() const { return m_authored; }

    // Reads the component's fields from the map, once every object exists. When the object's `components:` names the
    // same type, those fields go into this component too, afterwards.
    void ReadLater(Component& component, const Node& fields);

    // Runs once every object exists, with references looked up from the current object.
    void Later(std::function<void()> step);

private:
    struct Deferred {
        SceneObject* object;
        std::function<void()> step;
    };

    ObjectBuilder() = default;

    void BuildList(const Node& objects, SceneObject* parent, bool topLevel);
    void BuildIncluded(const Node& include, SceneObject* parent, bool topLevel);
    SceneObject& BuildObject(const Node& authored, const RepeatSlot& slot, int number, SceneObject* parent,
                             bool topLevel);
    void AddComponents(const Node& components);
    void Finish();

    SceneObject* m_object = nullptr;
    Node m_authored;
    std::vector<Deferred> m_deferred;
    std::vector<SceneObject*> m_topLevel;
    std::vector<SceneObject*> m_toActivate;
    std::vector<std::string> m_including;
    int m_depth = 0;
};

} // namespace pimlet
