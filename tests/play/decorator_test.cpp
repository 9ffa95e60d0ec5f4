/*
 * Plays the house editor from start to finish through scripted players and checks what the player,
 * a visitor and the server end up with. A test makes a Town, sends its player through MoveIn to
 * own the first studio, opens the editor with Decorate or a press of its own, and then edits with
 * mouse, gamepad or touch helpers. Three views of the furniture are compared: "ghost" is the piece
 * in hand, "draft" the unsaved edit, and "room" what a game shows. Commands act on a running game,
 * so their order matters: a press needs a step before the pointer moves on, and a drag lasts until
 * Release.
 */
#include <gmock/gmock.h>

#include <sstream>

#include "play/fixture/console.h"
#include "play/fixture/town.h"

namespace pimlet::play {
namespace {

using testing::Contains;
using testing::EndsWith;
using testing::Not;
using testing::StartsWith;

// The same name serves the "down" and "up" commands, which hold the button across other commands,
// and Press, which does both at once.
constexpr std::string_view LEFT_BUTTON = "Left Mouse Button";
// How many pieces a studio has before anyone edits it. The "room" answer is one line longer, 22
// lines, because its first line tells the wall and floor finishes.
constexpr size_t DEFAULT_PIECES = 21;

// Takes the first studio, and stands before its deed.
Player MoveIn(Player player) {
    // A claim needs the Gold rank, which these points give, and a player who is inside the house,
    // so both come before the request.
    player.Do("add-points 200");
    player.Do("enter-house 0");
    player.Wait(1);
    player.Do("ask-claim 0");
    player.Do("teleport -898.1 30.02 -2.8 180");
    // The prompt is offered to the owner, so waiting for it also proves that the claim went
    // through.
    player.WaitFor("Decorate");
    return player;
}

// Works from in front of the deed, where MoveIn leaves the player. The counter "/ 40" stands in
// the editor whatever the number of pieces, so it tells that the editor is open; the gamepad test
// passes its own button as key.
void Decorate(const Player& player, std::string_view key = "E") {
    player.Wait(1);
    player.Press(key);
    player.WaitFor("/ 40");
}

void PointAt(const Player& player, Vec3 point) {
    player.Do("point-at {} {} {}", point.x, point.y, point.z);
}

// Leaves the button down, so that a test can look at the piece in mid-drag or move it on. Release
// ends the drag.
void BeginDrag(const Player& player, std::string_view tab, std::string_view piece, Vec3 to) {
    player.Click(tab);
    player.Do("hover Card_{}", piece);
    player.Do("down {}", LEFT_BUTTON);
    // The press has to be handled while the pointer is still over the card; without this step the
    // pointer would already be in the room.
    player.Do("step");
    PointAt(player, to);
}

void Release(const Player& player) {
    player.Do("up {}", LEFT_BUTTON);
    // Lets the game handle the drop before the next command asks for the draft or the ghost.
    player.Do("step");
}

void DragIn(const Player& player, std::string_view tab, std::string_view piece, Vec3 to) {
    BeginDrag(player, tab, piece, to);
    Release(player);
}

// Reads the first two numbers of the answer. The command goes in as an argument of "{}", so its
// own text is not taken for a format string.
Vec2 PixelOf(const Player& player, const std::string& command) {
    Vec2 pixel;
    std::istringstream(player.Ask("{}", command)) >> pixel.x >> pixel.y;
    return pixel;
}

// Checks that the editor's window and ghost are gone, that the keys move the pimlet again and that
// the camera is back near it. It ends on the pause page, so a test that plays on must first press
// Escape.
void ExpectBackInTheGame(const Player& player) {
    EXPECT_EQ(player.Ask("state HouseDecoratorUI"), "missing");
    EXPECT_EQ(player.Ask("state DecorateGhost"), "missing");
    const Vec3 before = player.PimletAt();
    // An editor that still kept the keys to itself would leave the pimlet where it was.
    player.Hold("S", 0.3);
    EXPECT_GT(glm::distance(player.PimletAt(), before), 0.3);
    EXPECT_LT(glm::distance(player.Where("OwnerCamera"), player.PimletAt()), 6.5);
    player.Press("Escape");
    player.Do("wait-page PAUSE");
}

// Bob stands in the house the whole time, so that his game shows whether a save reaches a visitor
// without a new visit. The counter starts at 21 and is followed through the edits: table 22, chair
// 23, lamp 24, copy 25, then 24 after Delete and 25 again after the undo.
TEST(Decorating, TheMouseFurnishesARoomAndAVisitorSeesItSaved) {
    Town town;
    const Player ann = MoveIn(town.Join("Ann")), bob = town.Join("Bob");
    bob.Do("enter-house 0");
    Decorate(ann);
    EXPECT_TRUE(ann.Sees("Ann's house") && ann.Sees("21 / 40") && ann.Sees("Drag a piece from the bar below"));

    DragIn(ann, "Tables", "dining_table", {-0.8, 0, 0.3});
    BeginDrag(ann, "Seating", "wooden_chair", {0, 0, -2.2});
    // The reason for a refusal follows the pointer: first the way to the door, then the sofa, with
    // the same chair still in hand.
    ann.WaitFor("Keep the way to the door free.");
    PointAt(ann, {1.7, 0, 3.2});
    ann.WaitFor("In the way: Sofa");
    // Letting go over the sofa places nothing. The chair stays in hand, as the ghost shows below.
    Release(ann);
    // Shift switches snapping off while it is held: the chair stays at the -0.55 that was pointed
    // at, and no guides show.
    ann.Do("down Left Shift");
    PointAt(ann, {-0.8, 0, -0.55});
    // Positions are told in hundredths, so -0.8 reads as -80. After the three coordinates come the
    // turn, the size in percent and whether the place is free.
    EXPECT_EQ(ann.Ask("ghost"), "wooden_chair -80 0 -55 0 100 free");
    EXPECT_EQ(ann.Ask("state DecorateGuides"), "inactive");
    ann.Do("up Left Shift");
    // The pointer has not moved since. Letting go of Shift is enough to pull the chair from -55 to
    // -45, and the step lets the ghost be worked out again.
    ann.Do("step");
    EXPECT_EQ(ann.Ask("ghost"), "wooden_chair -80 0 -45 0 100 free");
    EXPECT_EQ(ann.Ask("state DecorateGuides"), "active");
    // The button is already up after the failed drop, so the chair is now put down with a click.
    ann.Press(LEFT_BUTTON);
    // The height 0.78 is that of the table top, so the lamp stands on the table placed above and
    // is stored with 78 as its height.
    DragIn(ann, "Lighting", "table_lamp", {-0.5, 0.78, 0.3});
    EXPECT_EQ(ann.Do("draft").back(), "table_lamp -50 78 30 0 100");

    // Copy, turn, delete and undo.
    PointAt(ann, {-0.8, 0.5, -0.45});
    // A right click on the chair takes a copy into the hand. R then turns the copy by 45 degrees,
    // and the chair it came from stays where it is.
    ann.Press("Right Mouse Button");
    PointAt(ann, {1.5, 0.5, -1});
    ann.Press("R");
    ann.Press(LEFT_BUTTON);
    EXPECT_THAT(ann.Do("draft").back(), testing::AllOf(StartsWith("wooden_chair"), EndsWith(" 45 100")));
    ann.Press("Delete");
    EXPECT_TRUE(ann.Sees("24 / 40"));
    ann.Press("Ctrl+Z");
    EXPECT_TRUE(ann.Sees("25 / 40"));

    DragIn(ann, "Posters", "daisy_poster", {0.25, 2.4, 4});
    // The poster is 60 x 90 cm and its middle is at (0.25, 2.4), so this point is exactly a
    // corner: 0.25 - 0.3 = -0.05 and 2.4 + 0.45 = 2.85. The drag takes it to (-0.35, 3.3) while
    // the opposite corner stays at (0.55, 1.95), which makes 0.9 by 1.35, or 150 %.
    PointAt(ann, {-0.05, 2.85, 3.97});
    ann.Do("down {}", LEFT_BUTTON);
    ann.Do("step");
    PointAt(ann, {-0.35, 3.3, 3.97});
    EXPECT_TRUE(ann.Sees("90 × 135 cm  ·  150 %"));
    Release(ann);

    ann.Click("Room");
    ann.Click("Mint dots");
    ann.Click("Save");
    // Waits for equal rooms instead of a fixed time. Two unchanged rooms would be equal too, so
    // the next check looks for the new wall and the enlarged poster in Bob's.
    town.WaitUntil("Bob to see the room", [&] { return bob.Do("room") == ann.Do("room"); });
    EXPECT_THAT(bob.Do("room"), testing::AllOf(Contains("wall 2 floor 0"), Contains(EndsWith("x1.5"))));
    ExpectBackInTheGame(ann);
}

// The draft, the room at the time of opening and the server's room are made to differ, so that the
// end shows which of them the player gets back.
TEST(Decorating, CancelAsksFirstAndThenShowsWhatTheServerHas) {
    Town town;
    const Player ann = MoveIn(town.PlayOffline());
    const Lines asBuilt = ann.Do("room");
    // Finishes other than the built ones, so that a preview can be told from what was there before
    // it.
    ann.Do("save-finish 3 3");
    Decorate(ann);
    ann.Click("Room");
    ann.Do("hover Mint dots");
    // Hovering over a wallpaper tries out the wall alone, and the floor keeps its 3. Pointing back
    // into the room ends the preview.
    EXPECT_EQ(ann.Ask("room"), "wall 2 floor 3");
    PointAt(ann, {0, 0, 0});
    EXPECT_EQ(ann.Ask("room"), "wall 3 floor 3");

    // Into the bin.
    PointAt(ann, {1.7, 0.5, 3.3});
    ann.Do("down {}", LEFT_BUTTON);
    ann.Do("step 2");
    ann.Do("hover Trash");
    Release(ann);
    EXPECT_THAT(ann.Do("draft"), Not(Contains(StartsWith("sofa"))));

    // Changes the house on the server while the editor is open. The draft must not follow: "Keep
    // decorating" still shows 3 and 3.
    ann.Do("admin resethouse 0");
    ann.Click("Cancel");
    ann.Click("Keep decorating");
    EXPECT_EQ(ann.Ask("room"), "wall 3 floor 3");
    // Escape asks the same question as the Cancel button.
    ann.Press("Escape");
    ann.Click("Leave");
    ann.Do("step");
    // Leaving shows the house as it was reset meanwhile, not the finishes it had when the editor
    // opened.
    EXPECT_EQ(ann.Do("room"), asBuilt);
    ExpectBackInTheGame(ann);
}

// The point has to lie on the piece as seen in the room, for example 0.5 up on the sofa. The two
// steps after the press let the piece be taken up before the pointer goes to the bin.
void Bin(const Player& player, Vec3 piece) {
    PointAt(player, piece);
    player.Do("down {}", LEFT_BUTTON);
    player.Do("step 2");
    player.Do("hover Trash");
    Release(player);
}

// The sofa into the bin and saved, the editor opened again as soon as the deed offers it, and the rug into the bin: the
// next Save comes within a second of the first.
void BinTheSofaSaveAndBinTheRug(const Player& owner) {
    Decorate(owner);
    Bin(owner, {1.7, 0.5, 3.3});
    owner.Click("Save");
    owner.WaitFor("Decorate");
    // Decorate is not used here, because its wait of a second would use up the very second that
    // this is about.
    owner.Press("E");
    owner.WaitFor("/ 40");
    // The reopened editor starts from the first save, even though it has only just been sent.
    EXPECT_THAT(owner.Do("draft"), Not(Contains(StartsWith("sofa"))));
    // The editor stays open with this edit unsaved, so that each test can save and leave in its
    // own way.
    Bin(owner, {1.1, 0, 0.9});
    EXPECT_THAT(owner.Do("draft"), Not(Contains(StartsWith("round_rug"))));
}

// A save that comes too soon after another is held back and sent later. Nobody may lose an edit by
// that: neither the owner who walks out and in again, nor the visitor who watches.
TEST(Decorating, ASecondSaveWithinASecondKeepsEveryEdit) {
    Town town;
    const Player ann = MoveIn(town.Join("Ann")), bob = town.Join("Bob");
    bob.Do("enter-house 0");
    BinTheSofaSaveAndBinTheRug(ann);
    ann.Click("Room");
    ann.Click("Mint dots");
    ann.Click("Save");
    // Out and back in while that save still waits: the room shows it, not what the server had.
    ann.Do("teleport 0 0 0");
    // A few steps rather than a wait, so that she is back before the held save has gone out.
    ann.Do("step 10");
    ann.Do("enter-house 0");
    const Lines back = ann.Do("room");
    EXPECT_THAT(back, Not(Contains(StartsWith("round_rug"))));
    EXPECT_EQ(back.front(), "wall 2 floor 0") << "the held wallpaper";

    // Time for the held save to be sent and to reach Bob.
    town.Wait(3);
    // This line would mean that a request went out too soon and was turned away.
    EXPECT_THAT(ann.Do("chat-log"), Not(Contains(testing::HasSubstr("Wait a moment"))));
    for (const Player& player : {ann, bob}) {
        const Lines room = player.Do("room");
        EXPECT_THAT(room, Not(Contains(StartsWith("sofa"))));
        EXPECT_THAT(room, Not(Contains(StartsWith("round_rug"))));
        EXPECT_EQ(room.front(), "wall 2 floor 0");
    }
}

TEST(Decorating, AFinishHeldWithASaveShowsWhenTheOwnerComesBackMeanwhile) {
    Town town;
    const Player ann = MoveIn(town.Join("Ann"));
    // Lets the limit from the claim pass, so that the layout can go at once and the finishes right
    // behind it are what is held.
    ann.Wait(1.5);
    ann.Do("save-layout daisy_poster 0 2 -4");
    ann.Do("save-finish 4 2");
    // Out and back in while the finishes wait for the server's limit: the room never shows the older ones.
    ann.Do("teleport 0 0 0");
    ann.Do("step 10");
    ann.Do("teleport -898.1 30.02 -2.8 180");
    Lines shown;
    // Looks at the room every other step, so that even a short flash of the old finishes is
    // caught. Samples count only once she is inside the house.
    for (int frame = 0; frame < 40; ++frame) {
        ann.Do("step 2");
        if (ann.Ask("house") == "0") shown.push_back(ann.Do("room").front());
    }
    // Each holds for an empty list as well, so the list must also be shown to have something in
    // it.
    EXPECT_THAT(shown, testing::AllOf(Not(testing::IsEmpty()), testing::Each("wall 4 floor 2")));
    EXPECT_THAT(ann.Do("chat-log"), Not(Contains(testing::HasSubstr("Wait a moment"))));
}

// Ann leaves while her second save is still held, so her game has to send it before the connection
// closes. Bob's room tells whether it arrived.
TEST(Decorating, ASaveStillHeldWhenTheOwnerDisconnectsReachesTheServer) {
    Town town;
    const Player ann = MoveIn(town.Join("Ann")), bob = town.Join("Bob");
    bob.Do("enter-house 0");
    BinTheSofaSaveAndBinTheRug(ann);
    ann.Click("Save");
    ann.Press("Escape");
    ann.Do("wait-page PAUSE");
    ann.Click("Disconnect");
    ann.Do("wait-page MAIN_MENU");

    town.Wait(3);
    const Lines room = bob.Do("room");
    EXPECT_THAT(room, Not(Contains(StartsWith("sofa"))));
    EXPECT_THAT(room, Not(Contains(StartsWith("round_rug"))));
    EXPECT_THAT(bob.Do("pimlets"), Not(Contains(testing::HasSubstr("Ann")))) << "Ann has gone once her save went";
    EXPECT_THAT(ann.Do("chat-log"), Not(Contains(testing::HasSubstr("Wait a moment"))));
}

// Offline, the game's own server stops with it, but only after it has taken the last save.
TEST(Decorating, OfflineASaveStillHeldWhenThePlayerLeavesIsThereNextTime) {
    // Leaving by the menu and closing the window are different ways out, and each gets a new town
    // so that the first round's house cannot help the second. The value printed with a failure
    // tells which way it was.
    for (const bool disconnects : {true, false}) {
        Town town;
        const Player ann = MoveIn(town.PlayOffline());
        BinTheSofaSaveAndBinTheRug(ann);
        ann.Click("Save");
        if (disconnects) {
            ann.Press("Escape");
            ann.Do("wait-page PAUSE");
            ann.Click("Disconnect");
            ann.Do("wait-page MAIN_MENU");
            ann.Wait(2);
            ann.Quit();
        } else {
            // No menu and no wait here: the save has to get through while the game is closing.
            ann.Do("close-window");
        }
        EXPECT_FALSE(ann.HasLogged("before the last save could be sent")) << disconnects;

        // A new start in the same town finds the same player's data, so this room comes from what
        // was stored.
        const Player again = town.PlayOffline();
        again.Do("enter-house 0");
        const Lines room = again.Do("room");
        EXPECT_THAT(room, Not(Contains(StartsWith("sofa")))) << disconnects;
        EXPECT_THAT(room, Not(Contains(StartsWith("round_rug")))) << disconnects;
    }
}

// Both pieces are aimed at the same spot of the wall. A shelf does not keep a poster from hanging
// there, but a neighbour on the wall does limit its size.
TEST(Decorating, APosterHangsOverAShelfAndGrowsOnlyAsFarAsItsNeighbourLetsIt) {
    Town town;
    const Player ann = MoveIn(town.PlayOffline());
    Decorate(ann);
    DragIn(ann, "Storage", "wall_shelf", {3.98, 1.5, 1.2});
    DragIn(ann, "Posters", "daisy_poster", {3.98, 1.5, 1.2});
    const Lines draft = ann.Do("draft");
    // The shelf is the last piece but one, since the poster came after it. Both were aimed at 1.2
    // along the wall and ended at 115, so they do share the spot.
    ASSERT_THAT(draft[draft.size() - 2], StartsWith("wall_shelf 395 155 115 270"));
    EXPECT_THAT(draft.back(), StartsWith("daisy_poster 395 154 115 270")) << "on the wall behind the shelf";

    // A click on a card puts its piece into the hand without a drag, so it follows the pointer
    // until it is placed.
    ann.Click("Card_daisy_poster");
    PointAt(ann, {-1.7, 1.9, 4}); // beside the fairy lights
    ann.Do("step 2");
    ann.Do("down Left Alt");
    // With Alt held the wheel changes the size. Eight notches ask for more than the fairy lights
    // leave room for: the poster stops at 130 % and stays free to place.
    for (int notch = 0; notch < 8; ++notch) {
        ann.Do("wheel 1");
        ann.Do("step");
    }
    ann.Do("step 5");
    EXPECT_THAT(ann.Ask("ghost"), EndsWith(" 130 free"));
    EXPECT_TRUE(ann.Sees("130 %  ·  no room to grow"));
}

// Fills the house up to its limit with 40 - 21 = 19 ducks, after which one more piece of another
// kind must be turned away.
TEST(Decorating, TheFortyFirstPieceIsRefused) {
    Town town;
    const Player ann = MoveIn(town.PlayOffline());
    Decorate(ann);
    ann.Click("Bathroom");
    ann.Click("Card_rubber_duck");
    for (size_t i = 0; i < 40 - DEFAULT_PIECES; ++i) {
        // Five ducks to a row, half a metre apart. The whole-number division picks the row: duck
        // 18 is in column 3 of row 3, at x = -1 and z = 0.5.
        PointAt(ann, {i % 5 * 0.5f - 2.5f, 0, i / 5 * 0.5f - 1});
        // With Ctrl held the click places a duck and keeps the next one in hand, so the card is
        // picked once for the whole loop.
        ann.Press("Ctrl+Left Mouse Button");
    }
    DragIn(ann, "Plants", "cactus", {1.5, 0, -1});
    EXPECT_TRUE(ann.Sees("40 / 40") && ann.Sees("Your house is full."));
}

TEST(Decorating, AGamepadAloneIsEnough) {
    Town town;
    const Player ann = MoveIn(town.PlayOffline());
    // Snapping must still be on afterwards. If the editor took the opening press as its own as
    // well, it would start with snapping off.
    Decorate(ann, "Pad West");
    EXPECT_TRUE(ann.Sees("Snap on")) << "the button that opened the editor also switches snapping";
    // At full tilt the cursor covers 0.9 screen heights a second.
    const auto steerTo = [&](Vec2 target) {
        // The tilt is chosen so that two seconds cover the way: 0.9 * 720 * 2 = 1296 pixels at
        // full tilt, so a target 648 pixels away needs a tilt of 0.5.
        const Vec2 way = (target - PixelOf(ann, "pixel-of GamepadCursor")) / (0.9f * 720 * 2);
        ann.Do("stick left {} {}", way.x, way.y);
        ann.Wait(2);
        ann.Do("stick left 0 0");
    };
    const auto click = [&](std::string_view control) {
        // The second round asks for both places again and makes up for what the first one missed.
        for (int i = 0; i < 2; ++i) steerTo(PixelOf(ann, fmt::format("pixel-of {}", control)));
        ann.Press("Pad South");
    };
    click("Card_sword_rack");
    steerTo(PixelOf(ann, "room-pixel -1.5 0 0.5"));
    ann.WaitFor("A: put it down");
    ann.Press("Right Shoulder");
    // Kept to compare with: the D-pad must change the ghost in some way, whichever way that is.
    const std::string turned = ann.Ask("ghost");
    EXPECT_THAT(turned, EndsWith(" 45 100 free"));
    ann.Press("Pad Right");
    EXPECT_NE(ann.Ask("ghost"), turned);
    ann.Press("Pad South");

    click("Save");
    ann.Wait(1);
    EXPECT_THAT(ann.Do("room"), Contains(StartsWith("sword_rack")));
    ExpectBackInTheGame(ann);
}

// The same work with fingers: the interact button opens the editor, a swipe moves the piece, a
// slider sets its size, and buttons place it or throw it away.
TEST(Decorating, TouchAloneIsEnough) {
    Town town;
    const Player ann = MoveIn(town.PlayOffline("Ann", {"--platform", "mobile"}));
    ann.Click("InteractButton");
    ann.WaitFor("Pick a piece below");
    // Puts the finger down at one pixel, moves it to the other and lifts it, with a step after
    // each position so that both are seen. The same pixel twice makes a tap.
    const auto swipe = [&](Vec2 from, Vec2 to) {
        for (const Vec2& pixel : {from, to}) {
            ann.Do("finger 1 {} {}", pixel.x, pixel.y);
            ann.Do("step");
        }
        ann.Do("lift 1");
    };
    // The swipe ends on the sofa. If the dock let go of the touch on the way, the sofa would be
    // picked up.
    swipe(PixelOf(ann, "pixel-of Dock"), PixelOf(ann, "room-pixel 1.7 0.5 3.3"));
    EXPECT_EQ(ann.Ask("ghost"), "none") << "a touch that began on the dock stays the dock's";

    ann.Click("Posters");
    ann.Click("Card_daisy_poster");
    swipe({640, 400}, PixelOf(ann, "room-pixel -4 2.2 1"));
    const Vec2 slider = PixelOf(ann, "pixel-of Slider");
    // Ten pixels to the left are enough to change the size, so the draft's last number must no
    // longer be 100.
    swipe(slider, slider - Vec2{10, 0});
    ann.Click("Place");
    EXPECT_THAT(ann.Do("draft").back(), testing::AllOf(StartsWith("daisy_poster -400"), Not(EndsWith(" 100"))));

    const Vec2 sofa = PixelOf(ann, "room-pixel 1.7 0.5 3.3");
    // A tap selects the sofa, and the bin is then a button to press instead of a place to drag to.
    swipe(sofa, sofa);
    ann.Click("Trash");
    ann.Click("Save");
    ann.Wait(1);
    EXPECT_THAT(ann.Do("room"),
                testing::AllOf(Contains(StartsWith("daisy_poster")), Not(Contains(StartsWith("sofa")))));
}

// Opens every view in turn and fails on any text that is too big for its place. Each round must
// end with the editor closed, because the next language starts by opening it again.
TEST(Decorating, EveryViewFitsInEveryLanguage) {
    for (const bool mobile : {false, true}) {
        Town town;
        const Player ann = MoveIn(town.PlayOffline("Ann", mobile ? Lines{"--platform", "mobile"} : Lines{}));
        for (const char* language : {"en", "ja", "fr", "es", "pt-BR"}) {
            const auto check = [&](const char* view) {
                // Gives the view time to settle before the picture is taken and the texts are
                // measured.
                ann.Wait(0.6);
                ann.Photograph(fmt::format("editor_{}_{}_{}", mobile ? "mobile" : "desktop", view, language));
                EXPECT_THAT(ann.Do("texts overlay overflowing"), testing::IsEmpty()) << view << " in " << language;
            };
            ann.Do("language {}", language);
            mobile ? ann.Click("InteractButton") : ann.Press("E");
            ann.WaitFor("/ 40");
            check("bars");
            ann.Click("More");
            check("menu");
            // The second click on the same button closes the menu again.
            ann.Click("More");
            ann.Click("Card_sword_rack");
            PointAt(ann, {0, 0, 0});
            check("held");
            // Throwing away the held piece leaves nothing changed, so Cancel closes at once. The
            // views of the controls and of the question are checked on the desktop alone.
            if (mobile) {
                ann.Click("Trash");
                ann.Click("Cancel");
                ann.Do("wait-gone Save");
                continue;
            }
            // Puts the piece down, so that there is something to lose and Cancel has to ask.
            ann.Press(LEFT_BUTTON);
            ann.Press("F1");
            check("controls");
            ann.Press("F1");
            ann.Click("Cancel");
            // Stops the test here if the question is missing, since the Escape and undo below rely
            // on it.
            ASSERT_EQ(ann.Ask("state ConfirmDiscard"), "active") << "in " << language;
            check("confirm");
            ann.Press("Escape");
            ann.Press("Ctrl+Z");
            ann.Click("Cancel"); // nothing is left to lose
            ann.Do("wait-gone Save");
        }
    }
}

// The editor is closed from outside while a piece is in hand, once by losing the house and once by
// losing the connection. Neither may leave a window or a ghost behind.
TEST(Decorating, LosingTheHouseOrTheServerInMidDragClosesTheEditor) {
    Town town;
    const Player ann = MoveIn(town.Join("Ann"));
    Decorate(ann);
    BeginDrag(ann, "Seating", "sofa", {-1, 0, 0.5});
    Console(town, "expropriate 0");
    ann.Do("wait-gone Save");
    // The button comes up after the editor has gone, and that must not add the sofa: the room
    // keeps its 21 pieces and the line of finishes.
    Release(ann);
    EXPECT_EQ(ann.Do("room").size(), 1 + DEFAULT_PIECES);
    ExpectBackInTheGame(ann);

    // Closes the pause page on which ExpectBackInTheGame ends.
    ann.Press("Escape");
    ann.Wait(3);
    ann.Do("ask-claim 0");
    ann.Do("teleport -898.1 30.02 -2.8 180");
    Decorate(ann);
    BeginDrag(ann, "Seating", "sofa", {-1, 0, 0.5});
    town.Server().Do("drop-clients");
    ann.Do("wait-page MAIN_MENU");
    EXPECT_EQ(ann.Ask("state HouseDecoratorUI"), "missing");
    EXPECT_EQ(ann.Ask("state DecorateGhost"), "missing");
}

// Edits the house by a long run of arbitrary actions. The editor and the server must agree on what
// is allowed, so whatever the editor let through has to be accepted when it is saved.
TEST(Decorating, WhateverIsFumbledTogetherTheServerAccepts) {
    Town town;
    const Player ann = MoveIn(town.PlayOffline());
    Decorate(ann);
    const Lines before = ann.Do("draft");
    ann.Do("fumble 5000 1");
    // If nothing had changed, the save below would prove nothing.
    EXPECT_NE(ann.Do("draft"), before);
    ann.Click("Save");
    ann.WaitFor("Your house is saved.");
}

} // namespace
} // namespace pimlet::play
