// An authored object that can be made any number of times: by `use:` in content, or by Instantiate in code.
// Every top-level entry of the files under content/templates/ is one, known by its name.
#pragma once

#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/content/node.h"

namespace pimlet {

class SceneObject;

class ObjectTemplate {
public:
    ObjectTemplate() = default;

    // Find gives an empty template for an unknown name; for Named that is a content error.
    static ObjectTemplate Find(std::string_view name);
    static ObjectTemplate Named(std::string_view name);
    static std::vector<ObjectTemplate> All();

    // Adds a named object to the templates, for a test that needs one of its own.
    static void Define(const Node& object);

    explicit operator bool() const { return static_cast<bool>(m_node); }
    std::string_view Name() const;
    const Node& Authored() const { return m_node; }

    // The components are created and enabled before it returns, unless the template is authored inactive.
    SceneObject& Instantiate(SceneObject* parent = nullptr) const;
    SceneObject& Instantiate(Vec3 position, Quat rotation, SceneObject* parent = nullptr) const;

    // For a caller that has more to set before any component runs, and then activates the object itself.
    SceneObject& InstantiateInactive(SceneObject* parent = nullptr) const;

    bool operator==(const ObjectTemplate& other) const { return m_node.Identity() == other.m_node.Identity(); }

    // As a field: a template's name, or an object written in place.
    friend void ReadValue(const Node& node, ObjectTemplate& value);

private:
    explicit ObjectTemplate(const Node& node) : m_node(node) {}

    Node m_node;
};

// A deep copy with every described field, whose references to the inside of the original point inside the copy.
SceneObject& Clone(const SceneObject& original, SceneObject* parent = nullptr);
SceneObject& CloneInactive(const SceneObject& original, SceneObject* parent = nullptr);

} // namespace pimlet
