// Seeing what the decoration editor holds, and pointing into its room by metres rather than pixels.

#include "decorator/house_decorator.h"
#include "decorator/session/decorating_session.h"
#include "drive/objects.h"
#include "drive/session.h"
#include "engine/base/random.h"
#include "engine/input/input.h"
#include "engine/platform/window.h"

namespace pimlet::drive {
namespace {

// The readers in this file reach the editor through here, so a command given outside decorating
// fails with a message before the instance is touched. The session is then dereferenced without a
// check of its own: IsActive has to imply that it exists.
const DecoratingSession& Decorating() {
    if (!HouseDecorator::IsActive()) throw Failure("nobody is decorating");
    return *HouseDecorator::Instance()->Session();
}

// Both `draft` and `ghost` print through this, so their lines can be compared field by field. The
// scale becomes a whole percentage: a factor of 1.25 prints as 125. The catalogue id must be known
// to the database, since the result of Find is used unchecked.
std::string Describe(const FurnitureItem& item) {
    return fmt::format("{} {} {} {} {} {}", FurnitureDatabase::Find(item.CatalogId)->Key, item.X, item.Y, item.Z,
                       item.Yaw, RoundToInt(item.ScaleFactor() * 100));
}

void PrintDraft(Session& session, Arguments&) {
    for (const FurnitureItem& item : Decorating().Editor().Draft().Items()) session.Print("{}", Describe(item));
}

void PrintGhost(Session& session, Arguments&) {
    const auto& held = Decorating().Editor().Held();
    // Nothing in hand prints none. A piece in hand that has no ghost at the moment prints hidden,
    // and there is no position to describe.
    if (!held || !held->ghost) return session.Print("{}", held ? "hidden" : "none");
    // The ghost goes through the same Create as a real piece, so its place and scale are converted
    // and rounded as they are for the items of a draft.
    const auto item =
        FurnitureItem::Create(held->kind->data->Id, held->ghost->position, held->ghost->yaw, 0, held->scale);
    session.Print("{} {}", Describe(item), held->ghostValid ? "free" : "blocked");
}

// `room-pixel` and `point-at` share this, so the mouse goes to the very pixel that the other
// prints. A point that the camera cannot project is a failure, not a pixel at zero.
Vec2 ReadPixel(Arguments& arguments) {
    const auto pixel = Decorating().Camera().ToScreen(arguments.Point3());
    if (!pixel) throw Failure("that point is behind the camera");
    return *pixel;
}

// Mostly the mouse, with every key that the editor reads. It keeps off the top bar, where the ways out are.
void Fumble(Session& session, Arguments& arguments) {
    // `press` splits its line into words, so names with a space carry their own quotes; bare, Pad
    // South would be read as two keys. HOLDS needs no quotes, because `down` and `up` take the
    // whole rest of the line as one name.
    static constexpr const char* KEYS[] = {"R",
                                           "Delete",
                                           "Ctrl+Z",
                                           "Ctrl+Y",
                                           "T",
                                           "F",
                                           "Home",
                                           "W",
                                           "A",
                                           "S",
                                           "D",
                                           "Q",
                                           "E",
                                           "\"Pad South\"",
                                           "\"Pad Left\"",
                                           "\"Pad Up\"",
                                           "\"Pad West\"",
                                           "\"Left Shoulder\""};
    static constexpr const char* HOLDS[] = {"Right Mouse Button", "Middle Mouse Button", "Left Shift", "Left Control",
                                            "Left Alt"};
    const int count = arguments.Integer();
    // The seed drives all the choices below, so a run that went wrong can be tried again with the
    // same two numbers.
    Random random(arguments.Integer());
    const Vec2 screen = Window::Size();
    for (int i = 0; i < count; ++i) {
        // The roll picks the input by bands: 30 values move the mouse over the room, 10 move it
        // along the bottom, 35 toggle the left button, 7 turn the wheel, 8 work a hold, and the
        // rest press a key.
        const int roll = random.Range(0, 100);
        // Y counts from the bottom, so the limit of 0.85 is what spares the top bar: on a screen
        // 1000 pixels high the mouse goes no higher than 850.
        if (roll < 30) {
            session.Run(
                fmt::format("mouse {} {}", random.Range(0.2f, 0.8f) * screen.x, random.Range(0.3f, 0.85f) * screen.y));
        } else if (roll < 40) {
            session.Run(
                fmt::format("mouse {} {}", random.Range(0.0f, 0.7f) * screen.x, random.Range(0.0f, 0.3f) * screen.y));
        } else if (roll < 75) {
            // Asking for the current state turns each such roll into the opposite of the last one.
            // The moves that fall between two of them become a drag.
            session.Run(Input::Held(MouseButton::Left) ? "up Left Mouse Button" : "down Left Mouse Button");
        } else if (roll < 82) {
            session.Run(fmt::format("wheel {}", random.Range(-2, 3)));
        } else if (roll < 90) {
            // Rolls 82 to 84 push and 85 to 89 let go, each with a freshly picked button or key.
            // One may thus stay down for many rounds, or be let go without having been down.
            session.Run(fmt::format("{} {}", roll < 85 ? "down" : "up", random.Pick(HOLDS)));
        } else {
            session.Run(fmt::format("press {}", random.Pick(KEYS)));
        }
        // The frame lets the game take the input in before the next round asks whether the left
        // button is held.
        session.Run("step");
    }
    // Whatever the last rounds left down is let go here, so that the commands after this one don't
    // start with a stuck Shift or a drag under way. The closing step delivers the releases.
    for (const char* hold : HOLDS) session.Run(fmt::format("up {}", hold));
    session.Run("up Left Mouse Button");
    session.Run("step");
}

const Command DRAFT("draft", "", "prints the editor's pieces: key, x, y and z in centimetres, yaw, percent",
                    &PrintDraft);

const Command GHOST("ghost", "", "prints the piece in hand likewise, and free or blocked; or none, or hidden",
                    &PrintGhost);

const Command ROOM_PIXEL("room-pixel", "X Y Z", "prints where a point of the decorated room is on the screen",
                         [](Session& session, Arguments& arguments) {
                             const Vec2 pixel = ReadPixel(arguments);
                             session.Print("{} {}", pixel.x, pixel.y);
                         });

const Command POINT_AT("point-at", "X Y Z", "moves the mouse onto a point of the decorated room",
                       [](Session& session, Arguments& arguments) {
                           const Vec2 pixel = ReadPixel(arguments);
                           session.Run(fmt::format("mouse {} {}", pixel.x, pixel.y));
                       });

const Command PIXEL_OF("pixel-of", "OBJECT", "prints where the middle of a widget is on the screen",
                       [](Session& session, Arguments& arguments) {
                           // Rest takes the whole remaining line, so the widget's name may contain
                           // spaces.
                           const Vec2 pixel = Widget::Of(ObjectNamed(arguments.Rest())).ScreenRect().Center();
                           session.Print("{} {}", pixel.x, pixel.y);
                       });

const Command FUMBLE("fumble", "COUNT SEED", "gives the decoration editor so many random inputs", &Fumble);

} // namespace
} // namespace pimlet::drive
