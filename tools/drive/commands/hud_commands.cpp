// The settings as they act on the game, achievements, and the cinematic bars.

#include "avatar/networked_pimlet.h"
#include "core/camera_settings.h"
#include "core/game_manager.h"
#include "drive/session.h"
#include "engine/audio/audio.h"
#include "engine/base/application.h"
#include "engine/base/enum_names.h"
#include "engine/platform/window.h"
#include "engine/render/render_settings.h"
#include "ui/overlays/ui_cinematic_overlay.h"
#include "ui/settings/comfort_settings.h"

namespace pimlet::drive {
namespace {

// The values come from the renderer, the window and the mixer where those hold them, so a setting
// that was chosen but not applied shows up as a difference.
void PrintSettings(Session& session, Arguments&) {
    const RenderSettings& render = RenderSettings::Current();
    session.Print("quality {}, bloom {}, samples {}", EnumName(render.quality), render.bloom, render.samples);
    session.Print("frame cap {}, vsync {}, {}", Application::TargetFrameRate(), Window::VSync(),
                  EnumName(Window::Mode()));
    session.Print("sensitivity {}, invert {}", CameraSettings::Sensitivity(), CameraSettings::InvertY());
    session.Print("reduce flashing {}", ComfortSettings::ReduceFlashing());
    for (const char* bus : {"Master", "Music", "Sfx", "Voice", "UI"}) {
        // The names double as mixer paths, such as vca:/Music. The result of FindBus is
        // dereferenced, so all five have to exist.
        session.Print("{} {}", bus, Audio::Volume(*Audio::FindBus(fmt::format("vca:/{}", bus))));
    }
}

void GrantAchievements(Session&, Arguments& arguments) {
    if (!GameManager::LocalPimlet()) throw Failure("there is no avatar");
    // The word standard is tried only if all was not there. Both walk the same list, and standard
    // leaves out the hidden achievements. Further words are still read as ids below, so standard
    // PRISON is a valid line.
    if (const bool all = arguments.Take("all"); all || arguments.Take("standard")) {
        for (const AchievementData& data : GameManager::Instance()->AchievementDataList().Achievements) {
            if (all || !data.Hidden) GameManager::LocalPimlet()->UnlockAchievement(data.Id);
        }
    }
    // Ids are unlocked as they are read. If the third is unknown, the first two stay unlocked.
    while (!arguments.Empty()) {
        const auto id = ParseEnum<AchievementId>(arguments.Word());
        if (!id) throw Failure("there is no such achievement");
        GameManager::LocalPimlet()->UnlockAchievement(*id);
    }
}

// Without a word this just reads the state. The answer playing means no more than that no skip was
// asked for; it is also printed when the bars are hidden.
void Cinematic(Session& session, Arguments& arguments) {
    UICinematicOverlay& overlay = *UICinematicOverlay::Instance();
    if (arguments.Take("show")) overlay.Show(true);
    if (arguments.Take("hide")) overlay.Hide();
    session.Print("{}", overlay.SkipRequested() ? "skipped" : "playing");
}

const Command SETTINGS("settings", "", "prints what the settings have set in the engine", &PrintSettings);
const Command ACHIEVE("achieve", "ID...|all|standard",
                      "unlocks achievements, such as PRISON; every one; all but the secrets", &GrantAchievements);
const Command CINEMATIC("cinematic", "[show|hide]", "moves the cinematic bars; prints whether a skip was asked for",
                        &Cinematic);

} // namespace
} // namespace pimlet::drive
