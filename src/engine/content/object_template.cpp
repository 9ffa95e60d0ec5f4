/*
 * Templates are read from their files into one map on first use and stay there, and a lookup wraps
 * the node it finds. Making an object from a template goes through ObjectBuilder, which leaves it
 * inactive, and the `active` key is applied last. Cloning starts from a live object instead:
 * CopyTree copies the tree and notes which copy stands for which original, and a second pass then
 * redirects the references.
 */
#include "engine/content/object_template.h"

#include "engine/content/fields.h"
#include "engine/content/object_builder.h"
#include "engine/content/template_expansion.h"

namespace pimlet {
namespace {

using TemplatesByName = std::map<std::string_view, Node>;

// The keys are views into the nodes' text, so that text has to outlive the map. For a duplicate
// name, emplace keeps the first entry, which lets the error tell where that one stands.
TemplatesByName LoadTemplates() {
    TemplatesByName templates;
    for (const std::string& file : Node::FilesIn("templates")) {
        for (const Node& entry : Node::Load(file).Items()) {
            const auto [other, added] = templates.emplace(entry.Require("name").Text(), entry);
            if (!added) entry["name"].Fail("already names the template at " + other->second.Where());
        }
    }
    return templates;
}

TemplatesByName& Templates() {
    // Filled by the first caller, which may be the scene loader's reading thread; another thread
    // that asks meanwhile waits for it. If loading throws, the next call tries again.
    static TemplatesByName templates = LoadTemplates();
    return templates;
}

// `active` applies to this object, while each child below keeps its own flag. `clones` gathers
// objects and components alike, since a field may refer to either.
SceneObject& CopyTree(const SceneObject& original, SceneObject* parent, bool active, CloneMap& clones) {
    // Taken first, in case the copy is being made inside the original.
    const auto children = original.Children();
    SceneObject& copy = SceneObject::Create(original.Name(), parent);
    copy.SetActive(active);
    copy.SetTag(original.Tag());
    copy.SetLayer(original.GetLayer());
    copy.SetLocalPosition(original.LocalPosition());
    copy.SetLocalRotation(original.LocalRotation());
    copy.SetLocalScale(original.LocalScale());
    clones[&original] = &copy;

    for (Component* component : original.Components()) {
        Component& added = copy.Add(component->Factory());
        added.SetEnabled(component->IsEnabled());
        // References copied here still point into the original until CloneInactive remaps them.
        FieldsOf(added).CopyFrom(FieldsOf(*component));
        clones[component] = &added;
    }
    for (SceneObject* child : children) CopyTree(*child, &copy, child->IsActiveSelf(), clones);
    return copy;
}

} // namespace

ObjectTemplate ObjectTemplate::Find(std::string_view name) {
    const auto found = Templates().find(name);
    return found == Templates().end() ? ObjectTemplate{} : ObjectTemplate{found->second};
}

ObjectTemplate ObjectTemplate::Named(std::string_view name) {
    const ObjectTemplate found = Find(name);
    if (!found) throw ContentError(fmt::format("content/templates: there is no template '{}'", name));
    return found;
}

// Sorted by name, as the map is. Calling it also forces the templates to load, which SceneLoader
// relies on.
std::vector<ObjectTemplate> ObjectTemplate::All() {
    std::vector<ObjectTemplate> all;
    for (const auto& [name, node] : Templates()) all.push_back(ObjectTemplate{node});
    return all;
}

// Replaces a template that already has this name, where loading reports a duplicate.
void ObjectTemplate::Define(const Node& object) {
    Templates()[object.Require("name").Text()] = object;
}

std::string_view ObjectTemplate::Name() const {
    const Node name = ExpandTemplates(m_node)["name"];
    return name ? name.Text() : "";
}

SceneObject& ObjectTemplate::InstantiateInactive(SceneObject* parent) const {
    return ObjectBuilder::BuildInactive(m_node, parent);
}

SceneObject& ObjectTemplate::Instantiate(SceneObject* parent) const {
    SceneObject& object = InstantiateInactive(parent);
    object.SetActive(ExpandTemplates(m_node)["active"].Or(true));
    return object;
}

SceneObject& ObjectTemplate::Instantiate(Vec3 position, Quat rotation, SceneObject* parent) const {
    SceneObject& object = InstantiateInactive(parent);
    // The pose is set before activation, so components that are enabled by it already find the
    // object in its place.
    object.SetPose(position, rotation);
    object.SetActive(ExpandTemplates(m_node)["active"].Or(true));
    return object;
}

void ReadValue(const Node& node, ObjectTemplate& value) {
    value = node.IsScalar() ? ObjectTemplate::Find(node.Text()) : ObjectTemplate{node};
    // A value that is absent passes without an error and leaves the template empty.
    if (node && !value) node.Fail(fmt::format("there is no template '{}'", node.Text()));
}

SceneObject& CloneInactive(const SceneObject& original, SceneObject* parent) {
    CloneMap clones;
    SceneObject& copy = CopyTree(original, parent, false, clones);
    // This has to wait for the whole tree, because a component may refer to an object that was
    // copied after it. The copy is still inactive, hence Inactive::Include.
    for (Component* component : copy.ComponentsBelow(Inactive::Include)) FieldsOf(*component).RemapReferences(clones);
    return copy;
}

SceneObject& Clone(const SceneObject& original, SceneObject* parent) {
    SceneObject& copy = CloneInactive(original, parent);
    copy.SetActive(original.IsActiveSelf());
    return copy;
}

} // namespace pimlet
