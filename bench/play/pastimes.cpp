/*
 * Plays a host and a guest through the town's activities by sending their games console commands,
 * key presses and clicks. Each activity takes an Outing and uses its round, mostly through a
 * remainder, to vary what is chosen. Steps that depend on the game wait for a text, a page or a
 * quiz state before going on, and fixed waits cover the rest. Pastimes hands out the table of
 * activities in the order they are listed, and since one starts where the last one ended, each
 * first teleports the players or opens the page it needs.
 */
#include "pastimes.h"

#include <stdexcept>
#include <utility>

#include "play/fixture/route.h"

namespace pimlet::play {
namespace {

// The player is put 0.3 above the object's position and given half a second to drop onto it.
void StandOn(const Player& player, std::string_view object) {
    const Vec3 top = player.Where(object);
    player.Do("teleport {} {} {}", top.x, top.y + 0.3f, top.z);
    player.Wait(0.5);
}

// The scripted runner sometimes falls, as anybody might.
void TryRoute(const Player& runner, std::string_view route) {
    try {
        FollowRoute(runner, route);
    } catch (const std::runtime_error&) {
        // A route cut short by the exception never reaches its own release of the button, and a
        // button still held would carry over into whatever is played next.
        runner.Do("up \"Pad South\"");
        runner.Wait(35); // for a timed race to run out, and for the other to believe a finish
    }
}

void CrossTheFinish(const Player& racer) {
    racer.Do("teleport 220 6 -96 180");
    racer.Hold("W", 0.6);
}

void ChatAndDressUp(const Outing& outing) {
    for (const Player& player : {outing.host, outing.guest}) {
        player.Say(fmt::format("Round {}! こんにちは", outing.round));
        // Rounds 0 to 5 press the keys 1 to 6, and round 6 starts again at 1.
        player.Press(fmt::to_string(1 + outing.round % 6));
        player.Wait(2);
        player.Do("teleport 15 0 -10.34 90");
        player.Do("walk-to 18.7 -10.34");
        player.Do("ask-disguise 8");
        player.Hold("S+Space", 1);
        player.Do("ask-disguise -1");
    }
}

void BrowseThePages(const Outing& outing) {
    const Player& player = outing.host;
    player.Hold("Tab", 1);
    player.Hold("Q", 0.5);
    player.Press("Escape");
    // The order matters: each click needs the page that the one before it left open, and Resume
    // closes the last of them.
    for (const char* control : {"Settings", "Sound", "Controls", "Back", "Achievements", "Close", "Resume"}) {
        player.Wait(1);
        player.Click(control);
    }
    player.Do("wait-page HUD");
}

void Vote(const Outing& outing) {
    for (const char* poll : {"Snack", "Weather", "Pet", "Sword"}) {
        // Even rounds pick Answer1 and odd rounds Answer2, so a repeated vote also changes the
        // earlier one.
        const Vec3 spot = outing.guest.Where(fmt::format("{} poll/Answer{}", poll, 1 + outing.round % 2));
        outing.guest.Do("teleport {} 0 {} -90", spot.x + 1.2f, spot.z);
        outing.guest.Wait(0.3);
        outing.guest.Press("E");
    }
}

void WriteLetters(const Outing& outing) {
    // The letters cross, host to guest's house and guest to host's. Both are written before either
    // is read, as the host's mail comes from the second writer.
    for (const auto& [writer, house] : {std::pair(outing.host, outing.guestHouse), {outing.guest, HOST_HOUSE}}) {
        writer.Do("open-mail {}", house);
        writer.Type(fmt::format("Greetings from round {}.", outing.round));
        writer.Press("Ctrl+Enter");
        writer.Do("wait-page HUD");
    }
    for (const Player& reader : {outing.host, outing.guest}) {
        reader.Press("M");
        // This text fits a letter from any round, so the letter is deleted below; left in place,
        // it could satisfy the wait in a later round before the new one had come.
        reader.WaitFor("Greetings from round");
        reader.Click("Delete");
        reader.Click("Click again to delete");
        reader.Press("M");
        reader.Do("wait-page HUD");
    }
}

void Decorate(const Outing& outing) {
    const Player& host = outing.host;
    outing.guest.Do("enter-house {}", outing.guestHouse);
    outing.guest.Wait(1);
    outing.guest.Do("enter-house {}", HOST_HOUSE);
    host.Do("enter-house {}", HOST_HOUSE);
    host.Wait(1);
    host.Do("teleport -898.1 30.02 -2.8 180");
    host.WaitFor("Decorate");
    host.Wait(1);
    host.Press("E");
    host.WaitFor("/ 40");
    host.Click("Seating");
    host.Click("Card_wooden_chair");
    // The chair goes to x = -1.5, -0.7, 0.1 or 0.9 in turn, and round 4 is back at -1.5.
    host.Do("point-at {} 0 0.3", -1.5 + outing.round % 4 * 0.8);
    host.Press("Left Mouse Button");
    host.Click("Save");
    host.Wait(3);
    host.Do("save-layout wooden_chair 1 0 1");
    for (const Player& player : {host, outing.guest}) player.Say("/unstuck");
    host.Wait(3);
}

void PlayFootball(const Outing& outing) {
    outing.guest.Do("teleport 76 0 3 -90");
    // The ball lies wherever the last round left it, so its place is asked for and the host is set
    // 1.1 short of it, facing it.
    const Vec3 ball = outing.host.Where("Football");
    outing.host.Do("teleport {} 0 {} 90", ball.x - 1.1f, ball.z);
    outing.host.Wait(0.5);
    outing.host.Hold("E", 0.6);
    outing.guest.Hold("W", 2);
    outing.guest.Do("teleport 78.8 0 -51.5 180");
    outing.guest.Hold("W+Space", 2);
}

void RunTheObstacleRace(const Outing& outing) {
    for (const auto& [racer, x] : {std::pair(outing.host, 69), {outing.guest, 72}}) {
        racer.Do("teleport {} 0 -41 0", x);
        racer.Do("walk-to {} -37", x);
    }
    outing.host.WaitFor("Race to the finish!", 40);
    outing.host.WaitFor("GO!");
    // A fall on the route is swallowed by TryRoute, and CrossTheFinish then takes the host over
    // the line regardless. The host has to go before the guest, or the wait for the winning
    // message would fail.
    TryRoute(outing.host, "obstacle_race");
    CrossTheFinish(outing.host);
    CrossTheFinish(outing.guest);
    outing.host.WaitFor("You won the race!", 60);
}

void RunATimedRace(const Outing& outing) {
    constexpr std::pair<const char*, const char*> RACES[] = {
        {"Street race", "street_race"}, {"Corner race", "corner_race"}, {"Rooftop race", "rooftop_race"}};
    const auto [race, route] = RACES[outing.round % std::size(RACES)];
    const Player& runner = outing.host;
    // The runner stands halfway between the two: with Start at x = 10 and Post at x = 14, that is
    // x = 12.
    const Vec3 spot = (runner.Where(fmt::format("{}/Start", race)) + runner.Where(fmt::format("{}/Post", race))) / 2.0f;
    runner.Do("teleport {} 0 {}", spot.x, spot.z);
    runner.Wait(0.3);
    runner.Press("E");
    runner.WaitFor("GO!", 12);
    TryRoute(runner, route);
    runner.Wait(2);
}

void TakeTheQuiz(const Outing& outing) {
    for (const Player& player : {outing.host, outing.guest}) player.Do("teleport 46.8 0.2 46.8 45");
    for (const char* guestsAnswer : {"right", "wrong"}) {
        outing.host.Do("quiz-wait SHOWING_QUESTION");
        outing.host.Do("quiz-answer right");
        outing.guest.Do("quiz-answer {}", guestsAnswer);
        // Waiting for the reveal keeps the next turn of the loop from taking the question just
        // answered for a new one. The soak limits the quiz to two questions, which is how many the
        // loop answers before it waits for IDLE.
        outing.host.Do("quiz-wait REVEAL");
    }
    outing.host.Do("quiz-wait IDLE");
}

void SeeTheSights(const Outing& outing) {
    const Player& host = outing.host;
    for (const char* piece : {"Climbing tower/Foot", "Checkpoint1", "Lift1"}) StandOn(host, piece);
    host.Do("teleport -78 0.25 -42 0");
    host.Hold("W+Space", 1);
    host.Wait(4);
    for (const char* spot : {"-6.6 0 -13.4", "59.7 0 -75.5", "13 0 -46.5", "47 0 -46", "-12 6.1 -93.4"}) {
        // Each spot holds three coordinates, and the 180 after it is the heading.
        host.Do("teleport {} 180", spot);
        host.Hold("W+Space", 1);
        host.Wait(2);
    }
}

void DanceAtTheStage(const Outing& outing) {
    outing.host.Do("teleport -3 0.9 81 180");
    outing.guest.Do("teleport 1 0.1 69 0");
    outing.host.Wait(1);
    outing.host.Press("6");
    outing.guest.Press("5");
    outing.host.Wait(20);
}

// An activity is played only if it is listed here.
constexpr Pastime PASTIMES[] = {ChatAndDressUp, BrowseThePages,     Vote,          WriteLetters, Decorate,
                                PlayFootball,   RunTheObstacleRace, RunATimedRace, TakeTheQuiz,  SeeTheSights,
                                DanceAtTheStage};

} // namespace

// The table lives as long as the program, so callers may keep the span.
std::span<const Pastime> Pastimes() {
    return PASTIMES;
}

} // namespace pimlet::play
