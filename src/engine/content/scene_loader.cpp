/*
 * Replaces the scene either at once or in steps. A background load reads the files on another
 * thread, may have its objects built ahead, and takes over in ActivateIfAllowed once activation is
 * allowed. The steps share `s_loader`, where a non-empty `next` means that a load is under way.
 */
#include "engine/content/scene_loader.h"

#include <future>

#include "engine/base/process_wide.h"
#include "engine/content/fields.h"
#include "engine/content/object_builder.h"
#include "engine/content/object_template.h"
#include "engine/scene/scene.h"

namespace pimlet {
namespace {

struct LoaderState {
    std::string current;
    std::string next;
    std::future<void> reading;
    std::optional<ObjectBuilder::Dormant> built;
    bool allowed = false;
    Signal<> loaded;
};

ProcessWide<LoaderState> s_loader;

std::string FileOf(std::string_view scene) {
    return fmt::format("scenes/{}.yaml", scene);
}

// Files are kept once read, so reading them ahead is all there is to do.
void ReadAhead(const Node& objects, std::vector<std::string>& seen) {
    for (const Node& object : objects.Items()) {
        if (object["children"].IsList()) ReadAhead(object["children"], seen);
        if (!object["include"] || object["only"]) continue;
        for (const std::string& file : ObjectBuilder::IncludedFiles(object["include"])) {
            // Noting the file before going into it also ends the recursion when files include each
            // other.
            if (std::ranges::count(seen, file) == 0) ReadAhead(Node::Load(seen.emplace_back(file)), seen);
        }
    }
}

} // namespace

std::string SceneLoader::NameOf(int sceneIndex) {
    const Node scenes = Node::Load("scenes.yaml");
    if (sceneIndex < 0 || sceneIndex >= std::ssize(scenes.Items())) scenes.Fail(fmt::format("no scene {}", sceneIndex));
    return scenes.Items()[sceneIndex].As<std::string>();
}

void SceneLoader::Load(std::string_view name) {
    // Read before the old scene is unloaded, so an exception here leaves that scene standing.
    const Node objects = Node::Load(FileOf(name));
    Scene::Unload();
    s_loader->current = name;
    ObjectBuilder::Build(objects);
    s_loader->loaded();
}

void SceneLoader::LoadInBackground(std::string name) {
    s_loader->next = name;
    s_loader->allowed = false;
    // Assigning over a future from std::async waits for its task, so a second load blocks here
    // while the first is still reading.
    s_loader->reading = std::async(std::launch::async, [file = FileOf(name)] {
        std::vector<std::string> seen;
        ReadAhead(Node::Load(file), seen);
        // Called for its side effect of loading the templates on this thread.
        ObjectTemplate::All();
    });
}

void SceneLoader::BuildAhead() {
    // Waits for the reading thread and rethrows what it threw. A future gives its result once, so
    // this needs a fresh LoadInBackground before it.
    s_loader->reading.get();
    s_loader->built = ObjectBuilder::BuildDormant(Node::Load(FileOf(s_loader->next)));
}

void SceneLoader::AllowActivation() {
    s_loader->allowed = true;
}
bool SceneLoader::IsLoading() {
    return !s_loader->next.empty();
}
const std::string& SceneLoader::CurrentName() {
    return s_loader->current;
}
Signal<>& SceneLoader::Loaded() {
    return s_loader->loaded;
}

void SceneLoader::ActivateIfAllowed() {
    if (!IsLoading() || !s_loader->allowed) return;
    // Cleared before the new scene runs, so that its code can already ask for another load.
    const std::string name = std::exchange(s_loader->next, {});
    const auto built = std::exchange(s_loader->built, std::nullopt);
    // Without BuildAhead the future has not been used up yet, so it is waited for here and the
    // scene is built now.
    if (!built) {
        s_loader->reading.get();
        return Load(name);
    }
    Scene::Unload(built->all);
    s_loader->current = name;
    Scene::ActivateTogether(built->toActivate);
    s_loader->loaded();
}

} // namespace pimlet
