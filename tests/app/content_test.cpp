#include <gtest/gtest.h>

#include "app/installers.h"
#include "engine/content/object_template.h"
#include "engine/content/scene_loader.h"
#include "engine/scene/scene.h"
#include "support/test_engine.h"

namespace pimlet {
namespace {

// Many templates are first made deep into a game, which is too late to hear of a typing mistake.
TEST(Content, EveryTemplateCanBeMade) {
    TestEngine engine(GameInstallers(), {.version = "4.3.0"});
    for (const ObjectTemplate& objectTemplate : ObjectTemplate::All()) {
        try {
            objectTemplate.InstantiateInactive();
        } catch (const ContentError& error) {
            // Only the place where it is used can answer for a reference to something outside the template.
            if (std::string_view(error.what()).find("there is no object") == std::string::npos) {
                ADD_FAILURE() << error.what();
            }
        }
    }
}

TEST(Content, TheGameBootsOnEveryPlatformAndCanStartAgain) {
    for (const bool mobile : {false, true}) {
        TestEngine engine(GameInstallers(), {.version = "4.3.0", .mobile = mobile});
        SceneLoader::Load("boot");
        engine.Advance(0.15);
        EXPECT_EQ(SceneLoader::CurrentName(), "boot");
        engine.Advance(0.5);
        EXPECT_EQ(SceneLoader::CurrentName(), "main");
        EXPECT_EQ(Scene::FindObject("StartupLoadingIndicator"), nullptr);
        EXPECT_EQ(Scene::FindObject("MobileManager") != nullptr, mobile);
    }
}

} // namespace
} // namespace pimlet
