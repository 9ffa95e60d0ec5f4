// Taking pictures, and choosing from where.

#include "drive/objects.h"
#include "drive/session.h"
#include "engine/base/enum_names.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/render_settings.h"
#include "engine/scene/scene.h"

namespace pimlet::drive {
namespace {

// Aims a free camera, sets the screen's size and quality, and saves or measures what is drawn.
// Both camera commands end in AimFreeCamera(), which keeps a single object under this name and
// reuses it until the scene goes. The free camera stays in charge until "camera off", so shot,
// stats and view after it all see from the same place. A script normally sets size, quality and
// camera first and takes the picture last.
constexpr const char* FREE_CAMERA = "FreeCamera";
// The free camera's priority has to exceed that of the scene's other cameras for the view to
// switch to it.
constexpr int ABOVE_EVERY_CAMERA = 1000;

void AimFreeCamera(Session& session, Vec3 from, Vec3 to, double fieldOfView) {
    // The lookup also finds the camera after "off" has made it inactive, so it is created at most
    // once in a scene.
    SceneObject* object = Scene::FindObject(FREE_CAMERA);
    if (!object) object = &SceneObject::Create(FREE_CAMERA);
    // Needed after "camera off", which only deactivates the object.
    object->SetActive(true);
    // The position goes first because LookAt() works out the direction from where the object
    // stands.
    object->SetPosition(from);
    object->LookAt(to);
    Camera& camera = object->GetOrAdd<Camera>();
    camera.SetPriority(ABOVE_EVERY_CAMERA);
    camera.SetFieldOfView(static_cast<float>(fieldOfView));
    session.Step(); // for whatever turns to face the camera
}

const Command CAMERA("camera", "X Y Z  X Y Z [FOV] | off", "looks from one point at another, through a free camera",
                     [](Session& session, Arguments& arguments) {
                         if (arguments.Take("off")) {
                             ObjectNamed(FREE_CAMERA).SetActive(false);
                             return session.Step();
                         }
                         // The two points are read in separate statements to fix their order; as
                         // call arguments they could be evaluated the other way round.
                         const Vec3 from = arguments.Point3();
                         const Vec3 to = arguments.Point3();
                         AimFreeCamera(session, from, to, arguments.Number(60));
                     });

const Command CAMERA_ON("camera-on", "OBJECT X Y Z [HEIGHT]", "looks at an object from a point in its own space",
                        [](Session& session, Arguments& arguments) {
                            const SceneObject& subject = ObjectNamed(arguments.Word());
                            // The offset turns with the subject, so the same numbers show the same
                            // side of it whichever way it faces. For a subject at (10, 0, 5) with
                            // yaw 180, the offset (0, 1, 2) becomes (0, 1, -2) and the camera
                            // stands at (10, 1, 3).
                            const Vec3 from = subject.Position() + subject.ToWorldDirection(arguments.Point3());
                            const auto height = static_cast<float>(arguments.Number(1));
                            // The aim is HEIGHT above the subject's position along the world's up,
                            // 1 by default, since looking at the position itself would often mean
                            // looking at its foot.
                            AimFreeCamera(session, from, subject.Position() + UP * height, 45);
                        });

const Command SIZE("size", "WIDTH HEIGHT", "resizes the screen; 1280 x 720 at first",
                   [](Session& session, Arguments& arguments) {
                       Window::SetSize(IVec2(arguments.Point2()));
                       // The size is read back from the window, so the screen follows what the
                       // window really has and not what was asked for.
                       SetScreenSize(Window::Size());
                       session.Step();
                   });

const Command QUALITY("quality", "low|medium|high", "draws at that quality, without touching the player's settings",
                      [](Session&, Arguments& arguments) {
                          const auto quality = ParseEnum<RenderQuality>(arguments.Word());
                          if (!quality) throw Failure("there is no such quality");
                          // The whole settings object is replaced, so fields not named here fall
                          // back to their defaults. Bloom is on for high alone. High skips no
                          // texture levels, and a lower quality skips as many as it lies below
                          // high in the enum.
                          RenderSettings::Current() = {
                              .quality = *quality,
                              .bloom = quality == RenderQuality::High,
                              .skippedTextureLevels =
                                  static_cast<int>(RenderQuality::High) - static_cast<int>(*quality),
                          };
                      });

const Command SHOT("shot", "FILE", "saves the screen as a PNG",
                   [](Session& session, Arguments& arguments) { session.SaveScreenshot(arguments.Rest()); });

const Command STATS("stats", "", "prints the frame's draw calls, triangles and processor milliseconds",
                    [](Session& session, Arguments&) {
                        session.Measure(); // the first drawing of anything also uploads it
                        // The first result is thrown away, so that only the cost of an ordinary
                        // frame is printed.
                        const FrameCost cost = session.Measure();
                        session.Print("{} {} {:.2f}", cost.draws, cost.triangles, cost.cpuMilliseconds);
                    });

const Command VIEW("view", "NAME", "a stop of the tour: saves NAME.png and prints its row of views.json",
                   [](Session& session, Arguments& arguments) {
                       const std::string name = arguments.Word();
                       session.SaveScreenshot(name + ".png");
                       const FrameCost cost = session.Measure();
                       // Doubled braces print as single ones, giving a row such as {"view":
                       // "harbour", "draws": 120, "triangles": 45000, "cpu_ms": 3.25}. The name
                       // goes in unescaped, so it must not contain quotes or backslashes.
                       session.Print(R"({{"view": "{}", "draws": {}, "triangles": {}, "cpu_ms": {:.2f}}})", name,
                                     cost.draws, cost.triangles, cost.cpuMilliseconds);
                   });

} // namespace
} // namespace pimlet::drive
