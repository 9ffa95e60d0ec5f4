/*
 * Follows a house through its whole life: visiting, claiming, furnishing, losing it, and what is
 * left on disk when saving or reading fails. Most tests give a house away through Console or claim
 * it, change it with the "save-" commands, and then compare what the games, the chat and the saved
 * file say. The server decides, so requests are also sent directly, past the prompts that would
 * hold them back. The tests of damaged files write those files before the server starts, since it
 * reads them then.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <tuple>

#include "engine/base/bounds.h"
#include "play/fixture/console.h"
#include "play/fixture/town.h"

namespace pimlet::play {
namespace {

using namespace testing;
namespace fs = std::filesystem;

constexpr int ROSE_COURT_2A = 20;
constexpr double HOUSE_SAVE_RETRY = 30; // seconds after a save that failed

// Stands the player before something that faces into its room, looking at it.
void StandAt(const Player& player, const std::string& object) {
    Vec3 at;
    float yaw = 0;
    std::istringstream(player.Ask("where {}", object)) >> at.x >> at.y >> at.z >> yaw;
    // One metre along the way the object faces, and then turned about: before something that faces
    // 90 degrees the player looks towards 270.
    at += FromYaw(yaw) * FORWARD;
    player.Do("teleport {} {} {} {}", at.x, at.y + 0.02f, at.z, yaw + 180);
    player.Wait(1);
}

// Goes in first, because a room's shell is switched off while the player is not inside.
void StandAtDeed(const Player& player, int houseId) {
    player.Do("enter-house {}", houseId);
    StandAt(player, fmt::format("Apartment{}/Shell/South/Deed", houseId));
}

// The answer to a request is taken to be the newest line in the chat, so nothing else may be said
// in between.
std::string LastLine(const Player& player) {
    player.Wait(1.1); // long enough for the answer, and for the next request to be allowed
    return player.Do("chat-log").back();
}

// The whole file as it is, byte for byte in effect for these texts, or an empty string if it
// cannot be opened.
std::string Contents(const fs::path& file) {
    std::ifstream stream(file);
    return {std::istreambuf_iterator<char>(stream), {}};
}

// One long walk through everything a single player does with a house. Each part starts where the
// one before it ended, so the order of the steps cannot be changed freely.
TEST(Housing, AGoldPlayerWalksInFromTheStreetClaimsAndComesHomeAgain) {
    Town town;
    Player ann = town.PlayOffline();
    StandAt(ann, "RoseCourtEntrance");
    ann.Photograph("housing_porch");
    ann.Hold("W", 0.6);
    ann.Wait(2.5);
    EXPECT_TRUE(ann.Sees("RESIDENTS"));

    StandAt(ann, "RoseCourtHallway/Lobby/Elevator");
    ann.Press("E");
    ann.WaitFor("Lobby  ·  You are here");
    ann.Press("Up");
    ann.Press("Down");
    ann.Press("Down");
    ann.Press("E");
    // Listens while it waits, since the bell would be over if it were asked for after the ride.
    EXPECT_THAT(ann.Do("hear wait 2.5"), Contains(HasSubstr("ElevatorDing")));
    EXPECT_NEAR(ann.PimletAt().y, ann.Where("HouseDoor_RoseCourt_2A").y, 0.1);

    StandAt(ann, "HouseDoor_RoseCourt_2A");
    EXPECT_TRUE(ann.Sees("FOR SALE"));
    ann.Press("E");
    ann.Wait(3);
    ASSERT_EQ(ann.Ask("house"), "20");
    EXPECT_THAT(ann.Do("room"), Contains(StartsWith("fireplace")));

    StandAt(ann, "Apartment20/Shell/South/Deed");
    // Without the rank the prompt is missing. The request is then sent anyway, to see that the
    // server refuses it as well.
    EXPECT_FALSE(ann.Sees("Claim"));
    ann.Photograph("housing_deed");
    ann.Do("ask-claim 20");
    EXPECT_EQ(LastLine(ann), "[System] You need the Gold rank to claim a house.");

    ann.Do("add-points 200");
    ann.WaitFor("Claim");
    // A neighbour on the same spot pushes her towards the door, into its reach, but she still faces the deed.
    const Vec3 atDeed = ann.PimletAt();
    const Vec3 aside =
        atDeed + Normalized(Horizontal(ann.Where("Apartment20/Shell/South/ApartmentExit") - atDeed)) * 0.8f;
    ann.Do("teleport {} {} {} 180", aside.x, aside.y + 0.02f, aside.z);
    ann.Wait(0.5);
    EXPECT_TRUE(ann.Sees("Claim"));
    ann.Press("E");
    ann.WaitFor("It becomes yours for good");
    // Leaving the question claims nothing and leads back to the game, not to the pause page. The
    // gamepad then goes through the same question and accepts.
    ann.Press("Escape");
    ann.Wait(0.5);
    EXPECT_EQ(ann.Ask("page"), "HUD");
    ann.Press("Pad West");
    ann.WaitFor("It becomes yours for good");
    ann.Press("Pad South");
    ann.WaitFor("Ann's house");
    EXPECT_TRUE(ann.Sees("Decorate"));

    // Backing up to the door leaves it behind the camera.
    ann.Do("enter-house 20");
    ann.Hold("S", 1.5);
    EXPECT_TRUE(ann.Sees("Leave"));
    ann.Photograph("housing_leave");
    ann.Press("E");
    ann.Wait(3);
    // The answer -1 means that she is in no house.
    EXPECT_EQ(ann.Ask("house"), "-1");
    EXPECT_EQ(ann.Ask("state Apartment20/Shell"), "inactive");
    StandAt(ann, "RoseCourtHallway/Floor2/Stairs");
    ann.Press("E");
    ann.Wait(3);
    StandAt(ann, "RoseCourtHallway/Lobby/Entrance");
    ann.Hold("W", 0.6);
    ann.Wait(3);
    EXPECT_LT(glm::distance(ann.PimletAt(), ann.Where("RoseCourtEntrance")), 5);

    ann.Press("Escape");
    ann.Click("Go home");
    ann.Wait(3);
    EXPECT_LT(glm::distance(ann.PimletAt(), ann.Where("Apartment20/Arrival")), 1);

    // From a neighbour's, whose room stays furnished while the screen fades.
    ann.Do("enter-house 21");
    // The tree lists the furniture's own node first, so one line is taken off to get the number of
    // pieces.
    const auto furniture = [&] { return ann.Do("tree Apartment21/Furniture 2").size() - 1; };
    const size_t pieces = furniture();
    // With no pieces to begin with, the comparison during the fade would hold for an empty room.
    ASSERT_GT(pieces, 0u);
    ann.Press("Escape");
    ann.Click("Go home");
    // Only a few steps, so the screen is still fading and the neighbour's room could still be
    // seen. Three seconds later it has to be empty.
    ann.Do("step 4");
    EXPECT_EQ(furniture(), pieces);
    ann.Wait(3);
    EXPECT_EQ(ann.Ask("house"), "20");
    EXPECT_EQ(ann.Ask("state Apartment21/Shell"), "inactive");
    EXPECT_EQ(furniture(), 0u);
}

TEST(Housing, OneOfTwoClaimsWinsAndTheNeighbourSeesWhoLivesThere) {
    Town town;
    Player alice = town.Join("Alice"), bob = town.Join("Bob");
    for (const Player& player : {alice, bob}) player.Do("add-points 200");
    town.Wait(2);
    // Bob has the points, so it is his being outside that is refused here.
    bob.Do("ask-claim 20");
    EXPECT_EQ(LastLine(bob), "[System] You must be inside the house.");
    bob.Do("report-visit 20"); // from the square, as a client that lies would
    bob.Do("ask-claim 20");
    EXPECT_EQ(LastLine(bob), "[System] You must be inside the house.");
    EXPECT_THAT(bob.Do("chat-log"), testing::Contains("[System] You must be inside the house.").Times(2))
        << "a second answer, not the first one again";
    for (const Player& player : {alice, bob}) StandAtDeed(player, ROSE_COURT_2A);

    // Opens the question in Bob's game, so that the loss can be seen to close it.
    bob.Press("E");
    bob.WaitFor("It becomes yours for good");
    // Alice's request is sent first and wins. Bob's follows at once, before his game can know that
    // the house is gone.
    for (const Player& player : {alice, bob}) player.Do("ask-claim 20");
    EXPECT_THAT(LastLine(alice), HasSubstr("This house is yours!"));
    EXPECT_THAT(LastLine(bob), HasSubstr("Somebody else already owns this house."));
    EXPECT_FALSE(bob.Sees("It becomes yours for good"));

    bob.Say("/where");
    EXPECT_THAT(LastLine(bob),
                AllOf(HasSubstr("Alice - At home · Rose Court 2A"), HasSubstr("Bob - At Alice's · Rose Court 2A")));

    StandAt(bob, "HouseDoor_RoseCourt_2A");
    bob.WaitFor("Alice\n1 inside");
    bob.Photograph("housing_door");
    StandAt(bob, "RoseCourtHallway/Lobby/Elevator");
    bob.WaitFor("2A  Alice  (1 inside)");
    bob.Do("down Tab");
    bob.Wait(1);
    EXPECT_THAT(bob.Do("texts overlay"), Contains(AllOf(HasSubstr("Rose Court 2A"), Not(HasSubstr("At ")))));
    bob.Photograph("housing_board");
    bob.Do("up Tab");

    alice.Say("/house release");
    alice.Say("/house release");
    // Giving the house up does not put Alice out: it is vacant and she is still counted inside.
    bob.WaitFor("2A  Vacant  (1 inside)");
}

// Ann owns the house and Bob watches. Whatever is refused must leave both rooms as they were, and
// what was accepted must still be there after the server has been started anew.
TEST(Housing, OnlyTheOwnersSoundLayoutReachesVisitorsAndItOutlivesTheServer) {
    Town town;
    Player ann = town.Join("Ann"), bob = town.Join("Bob");
    // The number may have a # or not, and the name is found whatever its case: "ann" is answered
    // as Ann.
    EXPECT_EQ(Console(town, "givehouse #0 ann"), "OK: house #0 given to Ann.");
    EXPECT_EQ(Console(town, "givehouse 1 ann"), "ERROR: Ann already owns house #0 (expropriate it first).");
    EXPECT_EQ(Console(town, "givehouse 0 bob"), "ERROR: House #0 belongs to Ann.");
    for (const Player& player : {ann, bob}) player.Do("enter-house 0");
    const Lines asBuilt = bob.Do("room");

    // What "room" tells after the two saves below: finishes first, then each piece with its place
    // and size, x1 where none was given.
    const Lines saved{"wall 4 floor 2", "throne 1 0 2 x1", "daisy_poster 0 2 -4 x1.5"};
    ann.Do("save-layout throne 1 0 2 daisy_poster 0 2 -4 scale 1.5");
    ann.Do("save-finish 4 2");
    EXPECT_EQ(LastLine(ann), "[System] Your house is saved.");
    EXPECT_EQ(bob.Do("room"), saved);

    std::string crowd = "save-layout";
    // One piece more than the 40 that a house holds.
    for (int i = 0; i < 41; ++i) crowd += " cactus 0 0 0";
    // Each row has who asks, what is asked and a part of the answer: a visitor's requests, too
    // many pieces, a piece beyond the wall and a finish that does not exist.
    const std::tuple<Player, std::string, std::string> refusals[] = {
        {bob, "save-layout sofa 0 0 0", "This is not your house."},
        {bob, "save-finish 1 1", "This is not your house."},
        {ann, crowd, "The server refused"},
        {ann, "save-layout sofa 5 0 0", "The server refused"},
        {ann, "save-finish 99 1", "The server refused"},
    };
    for (const auto& [player, request, answer] : refusals) {
        // Shortened, because the request with 41 pieces would fill the whole message.
        SCOPED_TRACE(request.substr(0, 30));
        player.Do("{}", request);
        EXPECT_THAT(LastLine(player), HasSubstr(answer));
        // A refused change must not show anywhere, not even in the game of the one who asked for
        // it.
        for (const Player& onlooker : {ann, bob}) EXPECT_EQ(onlooker.Do("room"), saved);
    }

    // With everyone gone, the new server has only its saved file to go by.
    for (const Player& player : {ann, bob, town.Server()}) player.Quit();
    town.StartServer();
    Player cat = town.Join("Cat");
    cat.Do("enter-house 0");
    EXPECT_EQ(cat.Do("room"), saved);
    EXPECT_THAT(Console(town, "houses"),
                AllOf(StartsWith("36 house(s), 1 owned:\nMaple House (20):\n  2A #0 Ann (key "),
                      HasSubstr("), 2 items, 1 inside\n  2B #1 free, default layout, 0 inside")));

    EXPECT_EQ(Console(town, "resethouse 0"), "OK: house #0 is back to its default furniture.");
    town.Wait(0.5);
    // Cat is inside and sees the reset without going out and in again.
    EXPECT_EQ(cat.Do("room"), asBuilt);

    ann = town.Join("Ann");
    EXPECT_THAT(Console(town, "expropriate 0"), StartsWith("OK: house #0 taken back from Ann."));
    ann.WaitFor("An administrator took your house back.");
    EXPECT_EQ(Console(town, "expropriate 0"), "House #0 doesn't exist or has no owner.");
}

// The time away is counted for each owner. Ann is away for 29 + 2 = 31 days and loses her house;
// Bob looks in after 29, is away for 2 and keeps his.
TEST(Housing, ThirtyDaysAwayCostTheHouseAndTheNewsSaysSo) {
    Town town;
    Player ann = town.Join("Ann"), bob = town.Join("Bob");
    Console(town, "givehouse 0 Ann\ngivehouse 1 Bob");
    town.Wait(3);
    for (const Player& player : {ann, bob}) player.Quit();

    const auto skipDays = [&](int days) {
        town.Wait(1); // for the server to see who has left
        town.SkipAhead(days * 86400);
    };
    skipDays(29);
    // A restart in the middle shows that the days already spent away are not forgotten.
    town.Server().Quit();
    town.StartServer();
    EXPECT_THAT(Console(town, "houses"), StartsWith("36 house(s), 2 owned"));
    // A short visit is enough to start Bob's count again.
    town.Join("Bob").Quit();
    skipDays(2);
    // At one frame a second the ten minutes take some 610 frames instead of 18 300.
    town.Server().Do("fps 1");
    town.Server().Wait(610); // until the next look at who has been away
    town.Server().Do("fps 30");
    EXPECT_THAT(Console(town, "houses"), StartsWith("36 house(s), 1 owned"));

    town.Join("Bob").WaitFor("[Neighbours] Moved out: Ann");
    town.Join("Ann").WaitFor("Your house was freed while you were away");
}

// The offline game is played by its own player alone, who is away only while it is not running.
TEST(Housing, OfflineThePlayersOwnHouseWaitsHoweverLongTheyWereAway) {
    Town town;
    Player ann = town.PlayOffline();
    ann.Do("add-points 200");
    // Gives house 1 to a neighbour, whose loss below shows that the search for absent owners did
    // run.
    ann.Do("pen-pal 1 Bob");
    ann.Do("admin givehouse 0 Ann");
    ann.Wait(6); // saved
    ann.Quit();
    town.SkipAhead(32 * 86400);

    ann = town.PlayOffline();
    EXPECT_TRUE(ann.HasLogged("House #1 freed: Bob")) << "a neighbour's house is freed as ever";
    EXPECT_FALSE(ann.HasLogged("House #0 freed"));
    StandAtDeed(ann, 0);
    EXPECT_TRUE(ann.Sees("Ann's house"));
}

// In the offline game the player's own folder holds the house: it is said to be saved once it is on the disk, a save
// that cannot be written is told in its place, and so is the first one written after all.
TEST(Housing, OfflineTheChatSaysWhetherTheHouseReachedTheDisk) {
    Town town;
    town.AllowError("Could not save");
    town.AllowError("Failed to save");
    Player ann = town.PlayOffline();
    ann.Do("add-points 200");
    ann.Do("admin givehouse 0 Ann");
    ann.Do("enter-house 0");
    ann.Wait(6); // the claim is saved
    const fs::path file = town.DataDirOf("Ann") / "Housing.json", aside = file.string() + ".aside";
    // Counts the chat lines that contain the text, so that a message said too often is noticed
    // too.
    const auto linesWith = [&](std::string_view text) {
        const Lines lines = ann.Do("chat-log");
        return std::ranges::count_if(lines, [&](const std::string& line) { return line.find(text) != line.npos; });
    };

    // A folder where the file was: nothing can take its place, as on a full or read-only disk.
    fs::rename(file, aside);
    // The folder inside keeps the outer one from being empty, so that it cannot simply be
    // replaced.
    fs::create_directories(file / "in the way");
    for (const char* piece : {"throne", "cactus"}) {
        ann.Do("save-layout {} 0 0 0", piece);
        EXPECT_THAT(LastLine(ann), HasSubstr("Your house couldn't be saved")) << "each save is answered";
    }
    EXPECT_EQ(linesWith("Your house is saved"), 0);
    // Long enough for one retry. The count stays at 2, one line for each of the two saves.
    ann.Wait(HOUSE_SAVE_RETRY + 1);
    EXPECT_EQ(linesWith("couldn't be saved"), 2) << "a retry that fails says nothing";

    // The folder has to go first, or the file could not be moved back to its name.
    fs::remove_all(file);
    fs::rename(aside, file);
    const std::string claimed = Contents(file);
    ann.Do("save-layout sofa 0 0 0");
    // The first save to be written after a failure is told in other words, and the one after it in
    // the usual ones again.
    EXPECT_EQ(LastLine(ann), "[System] Your house is saved after all.");
    const std::string furnished = Contents(file);
    EXPECT_NE(furnished, claimed);
    ann.Do("save-layout bookcase 0 0 0");
    EXPECT_EQ(LastLine(ann), "[System] Your house is saved.");
    // Both wordings contain this text, so two lines are right.
    EXPECT_EQ(linesWith("Your house is saved"), 2);
    EXPECT_NE(Contents(file), furnished);
}

// Each game puts its own player down beside a piece that lands on them, as it does wherever a player arrives.
TEST(Housing, APiecePlacedOnAVisitorLeavesThemBesideIt) {
    Town town;
    Player ann = town.Join("Ann"), bob = town.Join("Bob");
    Console(town, "givehouse 0 Ann");
    for (const Player& player : {ann, bob}) player.Do("enter-house 0");
    Vec3 room;
    float yaw = 0;
    // Pieces are placed relative to the room, so its own origin is where a bookcase at 0 0 0 will
    // stand.
    std::istringstream(bob.Ask("where Apartment0")) >> room.x >> room.y >> room.z >> yaw;
    bob.Do("teleport {} {} {} {}", room.x, room.y + 0.02f, room.z, yaw);
    bob.Wait(1);
    // Bob has to stand right there first, or his being elsewhere later would prove nothing.
    ASSERT_LT(glm::distance(bob.PimletAt(), room), 0.2f);

    ann.Do("save-layout bookcase 0 0 0");
    bob.Wait(1);
    const Vec3 after = bob.PimletAt();
    // Heights are left out, since standing on top of the bookcase would not be beside it.
    EXPECT_GT(glm::distance(Vec3(after.x, 0, after.z), Vec3(room.x, 0, room.z)), 0.5f) << "out of the bookcase";
    EXPECT_GT(glm::distance(ann.PimletAt("Bob"), room), 0.5f) << "and so others see him";
    bob.Photograph("housing_piece_placed_on_a_visitor");
}

TEST(Housing, UnreadableFurnitureFreezesHousingAndTheFileIsLeftAlone) {
    Town town;
    town.AllowError("the furniture of house #3 could not be read. HOUSES ARE FROZEN");
    const fs::path file = town.DataDirOf("server") / "Housing.json";
    // This is well-formed JSON, so reading fails only at the furniture of house 3, and that one
    // house is enough to freeze them all.
    const std::string broken = R"({"HOUSE_SAVES": [{"HouseId": 1, "OwnerKeyHash": 5}, {"HouseId": 3, "Pieces": "?"}]})";
    // The folder does not exist before the server's first start, and the file must be there by
    // then.
    fs::create_directories(file.parent_path());
    std::ofstream(file) << broken;

    Player ann = town.Join("Ann");
    ann.Do("ask-claim 0");
    EXPECT_THAT(LastLine(ann), HasSubstr("Houses can't be changed right now"));
    EXPECT_THAT(Console(town, "houses"), StartsWith("36 house(s), 0 owned - SAVE UNREADABLE, HOUSES FROZEN:"));
    // Every command that would touch a house or its mail gets the same refusal, so nothing can be
    // written over the file.
    for (const char* command : {"givehouse 0 Ann", "resethouse 0", "expropriate 0", "mails 0", "mailclear 0"})
        EXPECT_EQ(Console(town, command), "ERROR: Houses are frozen (Housing.json couldn't be read).") << command;
    // The deed offers no claim, and says why.
    ann.Do("add-points 200");
    StandAtDeed(ann, ROSE_COURT_2A);
    ann.WaitFor("Houses can't be changed");
    EXPECT_THAT(ann.Do("texts world overflowing"), IsEmpty());
    EXPECT_FALSE(ann.Sees("FOR SALE"));
    EXPECT_FALSE(ann.Sees("Claim"));
    ann.Photograph("housing_deed_while_frozen");
    town.Server().Quit();

    // Compared after the server has quit, so a save on the way out would be noticed as well.
    EXPECT_EQ(Contents(file), broken);
    Lines copies;
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        // The name goes on after the dash, so the copy is found by its beginning. There must be
        // exactly one, with the same content.
        if (entry.path().string().starts_with(file.string() + ".unreadable-")) copies.push_back(Contents(entry));
    }
    EXPECT_THAT(copies, ElementsAre(broken));
}

TEST(Housing, AnUnreadableFileBesideAnUnreadableBackupFreezesHousesAndMailAndKeepsThemAll) {
    Town town;
    town.AllowError("no backup can take its place, so it is left as it is");
    town.AllowError("no backup could take its place. HOUSES ARE FROZEN");
    town.AllowError("Mail.json could not be read. MAIL IS OFF");
    const fs::path folder = town.DataDirOf("server");
    const std::string broken = "{ not json";
    fs::create_directories(folder);
    // File and backup are both broken, so there is nothing to fall back on, for the houses or for
    // the mail.
    for (const char* file : {"Housing.json", "Housing.json.bak", "Mail.json", "Mail.json.bak"})
        std::ofstream(folder / file) << broken;

    Player ann = town.Join("Ann");
    ann.Do("ask-claim 0");
    EXPECT_THAT(LastLine(ann), HasSubstr("Houses can't be changed right now"));
    EXPECT_THAT(Console(town, "houses"), StartsWith("36 house(s), 0 owned - SAVE UNREADABLE, HOUSES FROZEN:"));
    for (const Player& player : {ann, town.Server()}) player.Quit();

    std::map<std::string, std::string> kept;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename();
        // The copies are listed under their name up to the dash, so that the part after it does
        // not matter. A name without a dash stays whole, because substr then takes everything.
        if (name.starts_with("Housing.json") || name.starts_with("Mail.json"))
            kept[name.substr(0, name.find('-'))] = Contents(entry);
    }
    EXPECT_THAT(kept, ElementsAre(Pair("Housing.json", broken), Pair("Housing.json.bak", broken),
                                  Pair("Housing.json.unreadable", broken), Pair("Mail.json", broken),
                                  Pair("Mail.json.bak", broken), Pair("Mail.json.unreadable", broken)));
}

// The news of a returning player, read from the chat log once it has had time to arrive.
Lines NewsOf(Player player) {
    player.Wait(4);
    Lines news;
    for (const std::string& line : player.Do("chat-log")) {
        // Keeps the neighbours' news and the note about a house lost while away, and leaves out
        // all other chat.
        if (line.starts_with("[Neighbours]") || line.find("freed while you were away") != std::string::npos)
            news.push_back(line);
    }
    return news;
}

// A server that cannot read its houses knows of no owners. It must not take that for everybody
// having moved out, nor replace the good backup with the damaged file.
TEST(Housing, WhileTheHouseFileIsUnreadableTheNewsIsSilentAndTheGoodBackupStays) {
    Town town;
    town.AllowError("the furniture of house #0 could not be read. HOUSES ARE FROZEN");
    const fs::path file = town.DataDirOf("server") / "Housing.json";
    Player ann = town.Join("Ann"), bob = town.Join("Bob");
    ann.Wait(3);
    Console(town, "givehouse 0 Ann\ngivehouse 1 Bob");
    ann.Do("enter-house 0");
    ann.Do("save-layout sofa 0 0 0");
    EXPECT_EQ(LastLine(ann), "[System] Your house is saved.");
    for (const Player& player : {ann, bob, town.Server()}) player.Quit();

    // Started once more, so that the backup holds this good version.
    town.StartServer();
    town.Server().Quit();
    const std::string good = Contents(file);
    const size_t pieces = good.find(R"("Pieces":")");
    ASSERT_NE(pieces, std::string::npos);
    std::string cut = good;
    // The text searched for is 10 characters long, so the cut starts at the first character of the
    // furniture and takes 4 out of it. The file around it stays valid.
    cut.erase(pieces + 10, 4);
    std::ofstream(file) << cut;

    town.StartServer();
    EXPECT_THAT(Console(town, "houses"), HasSubstr("HOUSES FROZEN"));
    ann = town.Join("Ann");
    // Ann owned a house when she left, and the frozen server must not tell her that it is gone.
    EXPECT_THAT(NewsOf(ann), IsEmpty());
    for (const Player& player : {ann, town.Server()}) player.Quit();
    EXPECT_EQ(Contents(file), cut);
    EXPECT_EQ(Contents(fs::path(file) += ".bak"), good);

    std::ofstream(file) << good;
    town.StartServer();
    // With the good file back there is still no news: the time when nothing could be read has not
    // been noted as a loss.
    EXPECT_THAT(NewsOf(town.Join("Ann")), IsEmpty());
}

// Reads the lower and upper corner of the text on the screen, in pixels.
Rect TextRect(const Player& player, std::string_view text) {
    Rect rect;
    std::istringstream(player.Ask("text-rect {}", text)) >> rect.min.x >> rect.min.y >> rect.max.x >> rect.max.y;
    return rect;
}

TEST(Housing, TheWidestNameFitsTheDeedTheDoorSignAndTheBoard) {
    Town town;
    // The deed's lines, read with a space for each break, and how many there are: one word breaks where its width
    // halves (the font kerns M and W together, so the first half ends a letter early), two between them.
    const std::tuple<std::string, std::string, int> names[] = {
        {"MWMWMWMWMWMWMWMW", "MWMWMWM WMWMWMWMW's house", 3},
        {"WMWMW MWMWMWMWMW", "WMWMW MWMWMWMWMW's house", 3},
    };
    for (const auto& [name, deed, lines] : names) {
        Player ann = town.PlayOffline(name);
        ann.Do("add-points 200");
        StandAtDeed(ann, ROSE_COURT_2A);
        ann.Do("ask-claim {}", ROSE_COURT_2A);
        // Broken in two rather than shrunk to a hairline.
        ann.WaitFor("'s house");
        // The expected text has a space where the deed breaks the line, so this checks where the
        // name is broken and not just that it is there.
        EXPECT_TRUE(ann.Sees(deed)) << name;
        ann.Photograph(fmt::format("housing_wide_name_on_{}_lines", lines));
        // Big enough to read from there: more than 12 pixels a line.
        EXPECT_GT(TextRect(ann, "'s house").Height(), 12 * lines) << name;
        EXPECT_THAT(ann.Do("texts world overflowing"), IsEmpty());
        // The same name has to fit on the other two signs as well, each looked at from where a
        // player would read it.
        for (const char* sign : {"HouseDoor_RoseCourt_2A", "RoseCourtHallway/Lobby/Directory"}) {
            StandAt(ann, sign);
            EXPECT_TRUE(ann.Sees(name)) << sign;
            EXPECT_THAT(ann.Do("texts world overflowing"), IsEmpty()) << sign;
        }
        ann.Quit();
    }
}

// From where a player stands to claim, neither the own name nor the prompt covers the deed's words, and a wide name
// stays big enough to read.
TEST(Housing, TheDeedCanBeReadFromWhereAPlayerStandsToClaim) {
    Town town;
    const std::string name = "MWMWMWMWMWMWMWMW";
    const Player ann = town.PlayOffline(name);
    ann.Do("add-points 200");
    for (const int houseId : {21, 2}) {
        ann.Do("enter-house {}", houseId);
        // The first two are distances for claiming. The last is too far away for that, and there
        // the player's own name must be shown again.
        for (const float distance : {1.0f, 1.5f, 3.5f}) {
            Vec3 at;
            float yaw = 0;
            std::istringstream(ann.Ask("where Apartment{}/Shell/South/Deed", houseId)) >> at.x >> at.y >> at.z >> yaw;
            at += FromYaw(yaw) * FORWARD * distance;
            ann.Do("teleport {} {} {} {}", at.x, at.y + 0.02f, at.z, yaw + 180);
            ann.Wait(1);
            const Lines texts = ann.Do("texts world");
            if (distance > 3) {
                EXPECT_THAT(texts, Contains(name)) << "the name is back, away from the deed";
                continue;
            }
            ann.Photograph(fmt::format("deed_{}_at_{}m", houseId, distance));
            EXPECT_THAT(texts, Not(Contains(name))) << houseId << " at " << distance << " m";
            // The prompt's letters stand on a bubble that reaches 13 pixels below them.
            constexpr float BUBBLE_MARGIN = 16;
            const Rect words = TextRect(ann, "FOR SALE"), prompt = TextRect(ann, "Claim");
            // Heights count upwards on the screen: from the top of the words to the bottom of the
            // prompt's letters there must be more than 16 pixels, which is the bubble's 13 and a
            // little to spare.
            EXPECT_GT(prompt.min.y - words.max.y, BUBBLE_MARGIN) << houseId << " at " << distance << " m";
        }
    }
}

TEST(Housing, EveryDialogFitsInEveryLanguage) {
    Town town;
    Player ann = town.PlayOffline("Ann", {"--map-url", "https://town.example/housing"});
    ann.Do("add-points 200");
    // Each row has a name for the pictures, the window to expect and the way to it. The way is a
    // function because it is walked again for each language.
    const std::tuple<const char*, const char*, std::function<void()>> dialogs[] = {
        {"claim", "HouseClaimUI", [&] { StandAtDeed(ann, ROSE_COURT_2A); }},
        {"elevator", "ElevatorUI", [&] { StandAt(ann, "MapleHouseHallway/Lobby/Elevator"); }},
        {"link", "WebLinkUI", [&] { StandAt(ann, "\"Square map\""); }},
    };
    for (const char* language : {"en", "ja", "fr", "es", "pt-BR"}) {
        ann.Do("language {}", language);
        for (const auto& [dialog, canvas, goThere] : dialogs) {
            goThere();
            ann.Press("E");
            ann.Wait(0.6);
            ann.Photograph(fmt::format("housing_{}_{}", dialog, language));
            // Without its window on the screen there would be no text to overflow, and the check
            // below would pass for nothing.
            ASSERT_EQ(ann.Ask("state {}", canvas), "active") << dialog << " in " << language;
            EXPECT_THAT(ann.Do("texts overlay overflowing"), IsEmpty()) << dialog << " in " << language;
            ann.Press("Escape");
            // The next walk starts from the game itself, so the window must have closed first.
            ann.Do("wait-page HUD");
        }
    }
}

TEST(Housing, AClientOfUnknownVersionGetsTheFurnitureWithoutSizesOrFinishes) {
    Town town;
    Player ann = town.Join("Ann"), old = town.Launch("Old", town.ConnectOptions());
    // Has to come before the join, where the version would be told.
    old.Do("withhold-version");
    old.Do("join Old");
    Console(town, "givehouse 0 Ann");
    ann.Do("enter-house 0");
    ann.Do("save-layout daisy_poster 0 2 -4 scale 1.5");
    ann.Do("save-finish 4 2");
    old.Do("enter-house 0");
    // The poster arrives at the size of 1 and the finishes as 0 and 0, though 1.5, 4 and 2 were
    // saved: the place is kept and the rest is left out.
    EXPECT_THAT(old.Do("room"), ElementsAre("wall 0 floor 0", "daisy_poster 0 2 -4 x1"));
}

TEST(Housing, TheMapSignAsksBeforeOpeningItsPageAndGivesUpWhenLeft) {
    Town town;
    Player ann = town.PlayOffline("Ann", {"--map-url", "https://town.example/housing?from=sign"});
    // The name has a space in it, so it carries its own quotes into the command.
    StandAt(ann, "\"Square map\"");
    ann.Photograph("housing_map");
    ann.Press("E");
    ann.WaitFor("town.example/housing");
    // The window names the page without what follows the question mark.
    EXPECT_FALSE(ann.Sees("from=sign"));
    ann.Photograph("housing_link");
    // Walking away takes the question back: the window has to close without an answer.
    ann.Do("teleport 0 0 -12");
    ann.Do("wait-gone town.example");
}

} // namespace
} // namespace pimlet::play
