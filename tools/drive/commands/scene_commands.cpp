// Looking into the scene, and setting one up for a picture.

#include "drive/objects.h"
#include "drive/session.h"
#include "engine/content/object_builder.h"
#include "engine/content/object_template.h"
#include "engine/content/scene_loader.h"
#include "engine/scene/scene.h"

namespace pimlet::drive {
namespace {

// Prints the scene's objects and their components, loads scenes, makes objects and switches them
// on or off. Summary() writes one object as one line and PrintTree() repeats that down the
// hierarchy for the tree command. Commands that take an object's name as their last argument read
// the rest of the line, so such names may contain spaces. A script usually begins with
// wait-loaded, since until then the loading screen is the current scene.
std::string Summary(const SceneObject& object) {
    std::string summary = object.Name() + (object.IsActive() ? "" : " (inactive)");
    for (const Component* component : object.Components()) {
        // Dereferencing the pointer makes typeid give the component's actual class, not Component.
        // An example is "Bench (inactive) [Collider] [SoundEmitter off]".
        summary += fmt::format(" [{}{}]", TypeName(typeid(*component)), component->IsEnabled() ? "" : " off");
    }
    return summary;
}

// Prints each object before its children, so a child stands below its parent, indented by two more
// spaces. maxDepth counts levels: 3 shows the object, its children and its grandchildren, and 0
// shows nothing. A negative value is never met and so sets no limit.
void PrintTree(Session& session, const std::vector<SceneObject*>& objects, int depth, int maxDepth) {
    if (depth == maxDepth) return;
    for (const SceneObject* object : objects) {
        // Pads an empty string to the wanted width, which makes the indent: four spaces at depth
        // 2.
        session.Print("{:{}}{}", "", 2 * depth, Summary(*object));
        PrintTree(session, object->Children(), depth + 1, maxDepth);
    }
}

const Command WAIT_LOADED("wait-loaded", "", "waits until the town has replaced the loading screen",
                          [](Session& session, Arguments&) {
                              // Scene 0 is the loading screen, so any other current scene means
                              // the town has come. If it already has, the wait ends at once.
                              const std::string boot = SceneLoader::NameOf(0);
                              session.WaitUntil("the town to load", [&] { return SceneLoader::CurrentName() != boot; });
                              session.Step();
                          });

const Command SCENE("scene", "NAME", "replaces the scene with content/scenes/NAME.yaml",
                    [](Session& session, Arguments& arguments) {
                        SceneLoader::Load(arguments.Word());
                        session.Step();
                    });

const Command SPAWN("spawn", "TEMPLATE [X Y Z [YAW]]", "makes an object from a template",
                    [](Session&, Arguments& arguments) {
                        const ObjectTemplate source = ObjectTemplate::Named(arguments.Word());
                        // Without a position the object is made at the origin. A yaw can only
                        // follow a position, because the first number after the template is taken
                        // as X.
                        const Vec3 position = arguments.Empty() ? Vec3() : arguments.Point3();
                        source.Instantiate(position, FromYaw(static_cast<float>(arguments.Number(0))));
                    });

const Command BUILD("build", "YAML",
                    "makes an object written as in a scene file: build \"{use: Bench, at: [1, 0, 2]}\"",
                    [](Session&, Arguments& arguments) {
                        // The builder takes a list, as in a scene file, so the brackets turn one
                        // object into a list of one. Several objects separated by commas work as
                        // well.
                        ObjectBuilder::Build(Node::Parse("[" + arguments.Rest() + "]"));
                    });

const Command WHERE("where", "OBJECT", "prints an object's x, y, z and yaw",
                    [](Session& session, Arguments& arguments) {
                        const SceneObject& object = ObjectNamed(arguments.Rest());
                        session.Print("{} {:.1f}", PointText(object.Position()), object.Yaw());
                    });

const Command STATE("state", "OBJECT", "prints active, inactive or missing",
                    [](Session& session, Arguments& arguments) {
                        // Searched with FindObject(), which gives null for an unknown name,
                        // because here a missing object is an answer and not a failure.
                        const SceneObject* object = Scene::FindObject(arguments.Rest());
                        session.Print("{}", !object ? "missing" : object->IsActive() ? "active" : "inactive");
                    });

const Command TREE("tree", "[OBJECT [DEPTH]]", "prints objects and their components; the roots if none is named",
                   [](Session& session, Arguments& arguments) {
                       // A depth limit of 1 prints the roots without their children.
                       if (arguments.Empty()) return PrintTree(session, Scene::Roots(), 0, 1);
                       SceneObject& top = ObjectNamed(arguments.Word());
                       // Goes three levels deep unless DEPTH says otherwise.
                       PrintTree(session, {&top}, 0, arguments.Integer(3));
                   });

const Command CENSUS("census", "[OBJECT]", "prints how many components exist outside that object, for finding leaks",
                     [](Session& session, Arguments& arguments) {
                         size_t count = Scene::ComponentCount();
                         if (!arguments.Empty()) {
                             // Inactive components are counted here too, since leaving them out
                             // would make them look as if they were outside the object. With 500
                             // in the scene and 120 under the object, 380 is printed. Comparing
                             // the number before and after some action shows what stayed behind.
                             count -=
                                 ObjectNamed(arguments.Rest()).GetAllInChildren<Component>(Inactive::Include).size();
                         }
                         session.Print("{}", count);
                     });

// Relies on ObjectNamed() finding inactive objects as well, or nothing switched off could be
// switched on again.
const Command ACTIVATE("activate", "OBJECT", "switches an object on",
                       [](Session&, Arguments& arguments) { ObjectNamed(arguments.Rest()).SetActive(true); });

const Command DEACTIVATE("deactivate", "OBJECT", "switches an object off",
                         [](Session&, Arguments& arguments) { ObjectNamed(arguments.Rest()).SetActive(false); });

} // namespace
} // namespace pimlet::drive
