/*
 * Builds scene objects from content in two passes. BuildList expands the templates of each item,
 * skips what does not belong in this process, and calls BuildObject for each repeat, which creates
 * the object, applies its shorthands and components, and returns to BuildList for the children.
 * Component fields are only queued on the way. Finish then runs the queue, when the whole tree
 * exists, so that a reference may name an object that is built later. Top-level objects stay
 * inactive throughout, and Build activates them together at the end.
 */
#include "engine/content/object_builder.h"

#include <algorithm>

#include "engine/base/application.h"
#include "engine/base/process_wide.h"
#include "engine/base/text.h"
#include "engine/content/fields.h"
#include "engine/content/repeats.h"
#include "engine/content/template_expansion.h"
#include "engine/scene/scene.h"

namespace pimlet {
namespace {

// Each BuildList inside another counts as one level, for children and includes alike.
constexpr int MAX_NESTING = 64;
// The keys that are handled here. Any other key of an object must belong to a repeat or a
// registered shorthand, or BuildObject refuses it.
constexpr std::string_view OWN_KEYS[] = {"name",   "at",     "turn", "scale",      "layer",    "tag",
                                         "active", "static", "only", "components", "children", "include"};

enum class Only { Client, Server, Mobile, Desktop };

struct Registry {
    std::map<std::string, ComponentFactory, std::less<>> components;
    std::map<std::string, ObjectBuilder::Shorthand, std::less<>> shorthands;
};

ProcessWide<Registry> s_registry;

bool BelongsHere(const Node& object) {
    if (!object["only"]) return true;
    switch (object["only"].As<Only>()) {
        case Only::Client: return !Application::IsHeadless();
        case Only::Server: return Application::IsHeadless();
        case Only::Mobile: return Application::IsMobile();
        case Only::Desktop: return !Application::IsMobile();
    }
    return true;
}

// The slot is combined with the authored values: "at" [1, 0, 0] with an offset of (2, 0, 0) ends
// at (3, 0, 0). The slot's turn stands on the left, so it applies after the object's own. Layer
// and static keep what the object already has unless content gives them.
void Place(SceneObject& object, const Node& authored, const RepeatSlot& slot) {
    object.SetLocalPosition(authored["at"].Or(Vec3{}) + slot.offset);
    object.SetLocalRotation(slot.turn * authored["turn"].Or(Quat{}));
    object.SetLocalScale(authored["scale"].Or(Vec3{1}) * slot.scale);
    object.SetLayer(authored["layer"].Or(object.GetLayer()));
    object.SetStatic(authored["static"].Or(object.IsStatic()));
    object.SetTag(authored["tag"].Or(std::string()));
}

} // namespace

void ObjectBuilder::RegisterComponent(const std::type_info& type, ComponentFactory factory) {
    s_registry->components[TypeName(type)] = factory;
}

void ObjectBuilder::RegisterShorthand(std::string key, Shorthand shorthand) {
    // The first registration stays, since emplace leaves a taken key alone. The key is copied, not
    // moved, because the message still needs it.
    if (!s_registry->shorthands.emplace(key, std::move(shorthand)).second) {
        Log::Error("[Content] The object key '{}' is already taken", key);
    }
}

std::vector<SceneObject*> ObjectBuilder::Build(const Node& objects, SceneObject* parent) {
    const Dormant built = BuildDormant(objects, parent);
    Scene::ActivateTogether(built.toActivate);
    return built.all;
}

ObjectBuilder::Dormant ObjectBuilder::BuildDormant(const Node& objects, SceneObject* parent) {
    ObjectBuilder builder;
    builder.BuildList(objects, parent, true);
    builder.Finish();
    return {builder.m_topLevel, builder.m_toActivate};
}

// Goes past BuildList, so "only" and repeats have no effect here, and a "#" in the name becomes 1.
// The object stays inactive whatever its "active" says; activating it is up to the caller.
SceneObject& ObjectBuilder::BuildInactive(const Node& object, SceneObject* parent) {
    ObjectBuilder builder;
    SceneObject& built = builder.BuildObject(ExpandTemplates(object), {}, 1, parent, true);
    builder.Finish();
    return built;
}

std::vector<std::string> ObjectBuilder::IncludedFiles(const Node& include) {
    const std::string path = fmt::format("scenes/{}", include.Text());
    // A path that ends in a slash stands for the files of a folder, and an empty folder is no
    // error. Without the slash it is one file, which must exist.
    if (path.ends_with('/')) return Node::FilesIn(path);
    if (!Node::FileExists(path + ".yaml")) include.Fail(fmt::format("there is no content/{}.yaml", path));
    return {path + ".yaml"};
}

void ObjectBuilder::ReadLater(Component& component, const Node& fields) {
    // The node is captured by value, because the caller's may be gone when the step runs. The
    // component is captured by reference and must live until Finish.
    Later([&component, fields] {
        FieldsOf(component).Read(fields, "enabled");
        component.SetEnabled(fields["enabled"].Or(component.IsEnabled()));
    });
}

// The step is tied to the object that is current now. Finish makes that object current again and
// resolves references from it.
void ObjectBuilder::Later(std::function<void()> step) {
    m_deferred.push_back({m_object, std::move(step)});
}

void ObjectBuilder::BuildList(const Node& objects, SceneObject* parent, bool topLevel) {
    if (++m_depth > MAX_NESTING) objects.Fail("contains itself");
    for (const Node& item : objects.Items()) {
        const Node authored = ExpandTemplates(item);
        // Checked after the expansion, so that an "only" from a template counts too.
        if (!BelongsHere(authored)) continue;

        // An include with no object of its own puts its objects in its place.
        if (authored["include"] && authored.Entries().size() == (authored["only"] ? 2 : 1)) {
            // That is one entry, or two with "only". A further key such as "at" makes an object of
            // it, and the included objects become its children.
            BuildIncluded(authored["include"], parent, topLevel);
            continue;
        }
        int number = 0;
        for (const RepeatSlot& slot : ReadRepeats(authored)) BuildObject(authored, slot, ++number, parent, topLevel);
    }
    --m_depth;
}

void ObjectBuilder::BuildIncluded(const Node& include, SceneObject* parent, bool topLevel) {
    for (const std::string& file : IncludedFiles(include)) {
        // Caught here, a loop of includes is reported at the include that closes it.
        if (std::ranges::count(m_including, file) > 0) include.Fail(fmt::format("content/{} includes itself", file));
        // Holds just the files that are open at this moment, so the same file may be included
        // twice side by side, but not within itself.
        m_including.push_back(file);
        BuildList(Node::Load(file), parent, topLevel);
        m_including.pop_back();
    }
}

SceneObject& ObjectBuilder::BuildObject(const Node& authored, const RepeatSlot& slot, int number, SceneObject* parent,
                                        bool topLevel) {
    // With three repeats, "Post #" gives "Post 1", "Post 2" and "Post 3".
    const std::string name = ReplaceAll(authored["name"].Or(std::string("Object")), "#", std::to_string(number));
    SceneObject& object = SceneObject::Create(name, parent);
    const bool active = authored["active"].Or(true);
    // Only top-level objects are held back; those below get their authored state at once.
    object.SetActive(active && !topLevel);
    if (topLevel) m_topLevel.push_back(&object);
    if (topLevel && active) m_toActivate.push_back(&object);
    Place(object, authored, slot);

    // Shorthands and AddComponents work on this object. Building the children overwrites it, so
    // they must come last.
    m_object = &object;
    m_authored = authored;
    for (const Node& entry : authored.Entries()) {
        if (IsRepeat(entry)) continue;
        if (const auto shorthand = s_registry->shorthands.find(entry.Key());
            shorthand != s_registry->shorthands.end()) {
            // A shorthand with a null value is accepted, but does nothing.
            if (entry) shorthand->second(*this, entry);
        } else if (std::ranges::count(OWN_KEYS, entry.Key()) == 0) {
            entry.Fail("is not a key of objects");
        }
    }
    // After the shorthands, so that an entry here can set further fields on a component that a
    // shorthand has added.
    AddComponents(authored["components"]);

    if (authored["include"]) BuildIncluded(authored["include"], &object, false);
    BuildList(authored["children"], &object, false);
    return object;
}

void ObjectBuilder::AddComponents(const Node& components) {
    for (const Node& entry : components.Entries()) {
        const auto type = s_registry->components.find(entry.Key());
        if (type == s_registry->components.end()) entry.Fail("there is no such component");
        const ComponentFactory factory = type->second;

        // A list adds a new component for each item. A map sets fields on the first component with
        // the same factory, and adds one only if there is none.
        if (entry.IsList()) {
            for (const Node& fields : entry.Items()) ReadLater(m_object->Add(factory), fields);
            continue;
        }
        const auto& present = m_object->Components();
        const auto existing = std::ranges::find(present, factory, &Component::Factory);
        ReadLater(existing != present.end() ? **existing : m_object->Add(factory), entry);
    }
}

void ObjectBuilder::Finish() {
    // A step may queue more steps, so the size is read anew each time. The entry is moved out
    // first, because growing the vector would leave a reference into it dangling.
    for (size_t i = 0; i < m_deferred.size(); ++i) {
        const Deferred deferred = std::move(m_deferred[i]);
        m_object = deferred.object;
        const ReferenceScope scope(*m_object);
        deferred.step();
    }
}

} // namespace pimlet
