/*
 * Builds small screens from text, sends them input and checks the layout, clicks, selection and
 * edited text that come of it. A test shows its widgets, which also runs two frames, then looks
 * them up by name to measure or change them. Most input goes through Post, one event and one frame
 * at a time, and Press, Drag and Click are made of such posts. Positions count from the bottom
 * left of the window, with y going up.
 */
#include <gmock/gmock.h>

#include "engine/canvas/canvas.h"
#include "engine/canvas/controls/input_field.h"
#include "engine/canvas/controls/modal_window.h"
#include "engine/canvas/controls/scroll_view.h"
#include "engine/canvas/controls/selector.h"
#include "engine/canvas/controls/slider.h"
#include "engine/canvas/controls/switch.h"
#include "engine/canvas/draw/canvas_drawing.h"
#include "engine/canvas/events/canvas_events.h"
#include "engine/canvas/install.h"
#include "engine/canvas/label.h"
#include "engine/canvas/screen_texts.h"
#include "engine/input/input.h"
#include "engine/input/install.h"
#include "engine/platform/window.h"
#include "engine/render/install.h"
#include "engine/scene/scene.h"
#include "support/test_engine.h"

namespace pimlet {
namespace {

using namespace testing;

// At 1920 x 1080 a canvas unit is a pixel.
class CanvasTest : public Test {
protected:
    CanvasTest() { Window::SetSize({1920, 1080}); }

    // Puts the children under a canvas named Screen. Doubled braces are fmt's way to write a
    // single one, while the children are passed as an argument and keep their braces as they are.
    void Show(std::string_view children) {
        engine.Build(fmt::format("[{{name: Screen, canvas: {{}}, children: [{}]}}]", children));
        engine.Step(2);
    }

    // The object must exist and carry the component asked for, as neither lookup is checked before
    // it is followed.
    template <class T = Widget>
    T& Find(std::string_view name) {
        return *Scene::FindObject(name)->Get<T>();
    }

    // Left, bottom, width and height.
    std::vector<int> BoxOf(std::string_view name) {
        const Rect rect = Find(name).ScreenRect();
        return {RoundToInt(rect.min.x), RoundToInt(rect.min.y), RoundToInt(rect.Width()), RoundToInt(rect.Height())};
    }

    Vec2 CenterOf(std::string_view name) { return Find(name).ScreenRect().Center(); }

    // The frame after each event lets the canvas react before the next one arrives, so a press and
    // its release never fall into the same frame.
    void Post(InputEvent event) {
        Input::Post(std::move(event));
        engine.Step();
    }

    // All elements go down in the order given and then come up in that same order, so a modifier
    // has to be listed before the key it changes.
    void Press(std::initializer_list<InputElement> chord) {
        for (bool down : {true, false}) {
            for (InputElement element : chord) Post(input_event::Button{element, down});
        }
    }

    // The pointer is brought to the start before the button goes down. With both points equal the
    // second move has no distance, which makes it a click.
    void Drag(Vec2 from, Vec2 to) {
        Post(input_event::MouseMove{from, {1, 0}});
        Post(input_event::Button{MouseButton::Left, true});
        Post(input_event::MouseMove{to, to - from});
        Post(input_event::Button{MouseButton::Left, false});
    }

    void Click(std::string_view name) { Drag(CenterOf(name), CenterOf(name)); }
    std::string SelectedName() { return CanvasEvents::Selected() ? CanvasEvents::Selected()->Object().Name() : ""; }

    TestEngine engine{{InstallInput, InstallRender, InstallCanvas}, {}};
};

TEST_F(CanvasTest, AnchorsFollowTheScreen) {
    Show(
        "{name: Corner, rect: {size: [200, 100], anchor: topRight, at: [-20, -10]}},"
        "{name: Bar, rect: {height: 50, anchor: bottom, margin: [100, 300, 0, 8]}}");
    // From the right edge 1920 - 20 - 200 = 1700, and from the top 1080 - 10 - 100 = 970. The bar
    // loses 100 at the left and 300 at the right, which leaves 1520.
    EXPECT_THAT(BoxOf("Corner"), ElementsAre(1700, 970, 200, 100));
    EXPECT_THAT(BoxOf("Bar"), ElementsAre(100, 8, 1520, 50));
    // Half the window gives half a pixel for each canvas unit, so every number of the corner is
    // halved.
    Window::SetSize({960, 540});
    EXPECT_THAT(BoxOf("Corner"), ElementsAre(850, 485, 100, 50));
}

TEST_F(CanvasTest, ARowSharesSpareRoomByFlexAndShrinksTowardsMinimums) {
    Show(R"({name: Row, rect: {size: [1000, 100], anchor: bottomLeft}, row: {spacing: 10, padding: 20}, children: [
              {name: Fixed, rect: {size: [100, 40]}},
              {name: Off, active: false, rect: {size: 500}},
              {name: One, rect: {min: [40, -1], preferred: [140, -1], flex: 1}},
              {name: Two, rect: {preferred: [100, -1], flex: [2, 0]}}]})");
    EXPECT_THAT(BoxOf("Fixed"), ElementsAre(20, 30, 100, 40));
    // Inside the padding there are 960. Less two gaps of 10 and the preferred 100, 140 and 100,
    // 600 are spare and shared 1 to 2: One gets 140 + 200 and Two 100 + 400. The inactive child
    // takes neither room nor a gap.
    EXPECT_THAT(BoxOf("One"), ElementsAre(130, 20, 340, 60));
    EXPECT_THAT(BoxOf("Two"), ElementsAre(480, 50, 500, 0));

    Find("Row").size.x = 300;
    // Asking one child is enough to lay out the whole row, as One's new size shows. There are now
    // 240 for the children, halfway between the 140 of all minimums and the 340 of all preferred
    // widths, so One ends halfway between 40 and 140.
    Find("Two").LayOutNow();
    EXPECT_EQ(Find("One").Size().x, 90);
    EXPECT_EQ(Find("Two").Size().x, 50);
}

TEST_F(CanvasTest, HeightFollowsWrappedWidthThroughNestedLayouts) {
    Show(R"({name: Card, rect: {width: 300, fit: height}, column: {padding: 10}, children: [
              {row: {}, children: [{rect: {size: [100, 5]}}, {name: Text, label: {text: one two three four, size: 25}}]},
              {name: Grid, grid: {cell: [90, 20], spacing: 5}, children: [{}, {}, {}, {name: Fourth}]}]})");
    EXPECT_EQ(Find<Label>("Text").LineCount(), 2);
    // The sum is the padding of 10 above and below, two lines of text at 32 each, and two grid
    // rows of 20 with a gap of 5.
    EXPECT_FLOAT_EQ(Find("Card").Size().y, 20 + 2 * 32 + 45);
    // Three cells and two gaps fill the inner width of 280 exactly, 3 * 90 + 2 * 5, so the fourth
    // cell starts the lower row at the left.
    EXPECT_THAT(BoxOf("Fourth"), ElementsAre(BoxOf("Grid")[0], BoxOf("Grid")[1], 90, 20));
}

TEST_F(CanvasTest, AWrappingRowGoesDownAsAColumnWhileItsChildrenDoNotFitSideBySide) {
    Show(R"({name: Card, rect: {width: 600, fit: height, anchor: topLeft}, column: {}, children: [
              {row: {spacing: 20, wrap: true}, children: [
                {name: Title, rect: {size: [300, 60]}}, {name: Profile, rect: {preferred: [250, 100]}}]}]})");
    // Side by side the two need 300 + 20 + 250 = 570 of the 600. The title is centred in the row's
    // height of 100.
    EXPECT_THAT(BoxOf("Title"), ElementsAre(0, 1000, 300, 60));
    EXPECT_THAT(BoxOf("Profile"), ElementsAre(320, 980, 250, 100));

    Find("Card").size.x = 400;
    Find("Card").LayOutNow();
    // At 400 the 570 no longer fit. The title keeps its fixed width, while the profile, which only
    // prefers 250, is stretched to the full width. The height is 60 + 20 + 100.
    EXPECT_THAT(BoxOf("Title"), ElementsAre(0, 1020, 300, 60));
    EXPECT_THAT(BoxOf("Profile"), ElementsAre(0, 900, 400, 100));
    EXPECT_FLOAT_EQ(Find("Card").Size().y, 180);

    // Widening the card again must bring the row back, so the choice is made anew at each layout.
    Find("Card").size.x = 600;
    Find("Card").LayOutNow();
    EXPECT_FLOAT_EQ(Find("Card").Size().y, 100);
}

TEST_F(CanvasTest, OnlyWhatCanBeReachedTakesAClick) {
    Show(R"({name: Free, use: Button, rect: {at: [0, 400]}},
            {group: {interactable: false}, rect: {size: 100, at: [0, 200]}, children: [{name: Locked, use: Button}]},
            {rect: {size: 100, clip: true}, children: [{name: Clipped, use: Button, rect: {at: [300, 0]}}]},
            {name: Covered, use: Button, rect: {at: [0, -200]}},
            {image: clear, rect: {size: 100, at: [0, -200]}},
            {image: black, group: {blocksPointer: false}})");
    std::vector<std::string> clicked;
    // Three of the four cannot be reached: Locked is in a group that takes no input, Clipped lies
    // outside its parent's clipping box, and Covered is under an image that takes the pointer
    // although it is clear. The black image over everything lets the pointer through because its
    // group says so.
    for (const char* name : {"Free", "Locked", "Clipped", "Covered"}) {
        Find<Button>(name).Clicked.Connect(nullptr, [&, name] { clicked.push_back(name); });
        Click(name);
    }
    // Pressed on the button but let go far from it, which must not count as a second click.
    Drag(CenterOf("Free"), {5, 5});
    EXPECT_THAT(clicked, ElementsAre("Free"));

    // The click destroys the whole screen that is handling it. It still counts as taken, and
    // afterwards nothing is left at the button's place, 400 above the centre of the window.
    Find<Button>("Free").Clicked.Connect(nullptr, [] { Scene::FindObject("Screen")->Destroy(); });
    EXPECT_TRUE(CanvasEvents::Click(CenterOf("Free")));
    engine.Step(2);
    EXPECT_EQ(CanvasEvents::HitTest({960, 940}), nullptr);
}

TEST_F(CanvasTest, ARoundImageLeavesWhatLiesBeyondItsRoundToWhatIsUnderIt) {
    Show(R"({name: Corner, use: Button, rect: {size: 60, anchor: bottomLeft}},
            {name: Disc, image: {color: black, radius: 200}, rect: {size: 400, anchor: bottomLeft}})");
    // The disc is a circle of radius 200 around (200, 200). The point (30, 30) is about 240 from
    // its centre and so goes to the button below, (60, 200) is 140 away and hits the disc, and
    // (380, 380) is about 255 away with nothing under it.
    EXPECT_EQ(CanvasEvents::HitTest({30, 30})->Object().Name(), "Corner");
    EXPECT_EQ(CanvasEvents::HitTest({60, 200})->Object().Name(), "Disc");
    EXPECT_EQ(CanvasEvents::HitTest({380, 380}), nullptr);
}

TEST_F(CanvasTest, ACanvasWithinAnotherLiftsItsWidgetsUntilItIsSwitchedOff) {
    Show(R"({name: Layer, canvas: {order: 1}, children: [{name: Lifted, use: Button, rect: {size: 100}}]},
            {name: Cover, image: black})");
    // The hit may be a part inside the button, so being inside it is enough.
    const auto hitsLifted = [&] {
        const Widget* hit = CanvasEvents::HitTest(CenterOf("Lifted"));
        return hit && hit->Object().IsInside(Find("Lifted").Object());
    };
    EXPECT_TRUE(hitsLifted()) << "its own canvas draws over the one that holds it";
    Find<Canvas>("Layer").SetEnabled(false);
    engine.Step(2);
    EXPECT_FALSE(hitsLifted()) << "back in the canvas that holds it, under what comes later";
    Scene::FindObject("Cover")->SetActive(false);
    engine.Step(2);
    EXPECT_TRUE(hitsLifted());

    // A canvas in the world that is switched off, as a hidden prompt's is, has no canvas above it to join.
    SceneObject& holder = engine.Build("- {name: Holder, children: [{name: Sign, canvas: {space: world}}]}");
    Canvas& sign = *Scene::FindObject("Sign")->Get<Canvas>();
    sign.SetEnabled(false);
    EXPECT_EQ(Widget::Of(sign.Object()).Parent(), nullptr);
    EXPECT_EQ(holder.Get<Widget>(), nullptr) << "the object that holds it is no widget";
}

constexpr std::string_view LIST = R"({name: List, use: ScrollView, rect: {size: [500, 200]}, set: {Content: {children: [
    {name: First, use: Button},
    {use: Selector, components: {Selector: {items: [a, b, c]}}},
    {use: Slider},
    {name: Off, use: Button, components: {Button: {interactable: false}}},
    {use: Switch}]}}},
    {name: Below, use: Button, rect: {at: [0, -150]}})";

TEST_F(CanvasTest, ADragScrollsAListInsteadOfClickingButASliderKeepsItsOwn) {
    Show(LIST);
    auto& list = Find<ScrollView>("List");
    Find<Button>("First").Clicked.Connect(nullptr, [] { ADD_FAILURE() << "clicked"; });
    // The long way to the right must stop the slider at its end of 100, and the 50 upwards must
    // not move the list.
    Drag(CenterOf("Slider"), CenterOf("Slider") + Vec2(900, 50));
    EXPECT_EQ(Find<Slider>("Slider").Value(), 100);
    EXPECT_EQ(list.Offset(), 0);

    Drag(CenterOf("First"), CenterOf("First") + Vec2(0, 30));
    EXPECT_GE(list.Offset(), 30);
    // The wheel goes further than the list is long, and the second lets the movement settle.
    // Position 0 is the end of the list and 1 its start.
    Post(input_event::Wheel{-20});
    engine.Advance(1);
    EXPECT_EQ(list.NormalizedPosition(), 0);
    Drag(CenterOf("Scrollbar/Track/Handle"), CenterOf("Scrollbar") + Vec2(0, 500));
    EXPECT_EQ(list.NormalizedPosition(), 1);
}

TEST_F(CanvasTest, AGamepadWalksAListAndAModalWindowHoldsIt) {
    Show(fmt::format("{}, {{use: ModalWindow}}", LIST));
    Post(input_event::GamepadPlugged{0, true});
    Find<Button>("First").Select();
    // Left on the first choice goes round to the last, index 2. Right moves the slider by one step
    // of 5. The next Down passes over the button that is not interactable and lands on the switch,
    // which South turns on.
    for (PadButton button :
         {PadButton::Down, PadButton::Left, PadButton::Down, PadButton::Right, PadButton::Down, PadButton::South}) {
        Press({button});
    }
    engine.Advance(1);
    EXPECT_EQ(Find<Selector>("Selector").Index(), 2);
    EXPECT_EQ(Find<Slider>("Slider").Value(), 5);
    EXPECT_TRUE(Find<Switch>("Switch").IsOn());
    EXPECT_EQ(CanvasEvents::HitTest(CenterOf("Switch")), &Find("Switch")) << "it was scrolled into view";

    // While the window is open the gamepad moves within it. Once Confirm has closed it, the
    // selection returns to the switch, from where Down leaves the list.
    Find<ModalWindow>("ModalWindow").Open();
    Press({PadButton::Up});
    EXPECT_EQ(SelectedName(), "Confirm");
    Press({PadButton::South});
    engine.Advance(0.5);
    EXPECT_EQ(SelectedName(), "Switch");
    Press({PadButton::Down});
    EXPECT_EQ(SelectedName(), "Below");
}

TEST_F(CanvasTest, AFieldEditsComposesAndSubmits) {
    Show("{use: InputField, rect: {width: 300}, components: {InputField: {limit: 12}}}");
    auto& field = Find<InputField>("InputField");
    std::vector<std::string> events;
    field.Submitted.Connect(nullptr, [&](const std::string& text) { events.push_back("submit " + text); });
    field.EditingEnded.Connect(nullptr, [&](const std::string&) { events.push_back("end"); });
    Click("InputField");
    EXPECT_TRUE(Input::HasTextFocus());

    Post(input_event::Text{"<b> two"});
    // Selects the last word backwards, which is then cut and pasted at the start, giving "two<b>
    // ". The tag stays plain text.
    Press({Key::LeftControl, Key::LeftShift, Key::Left});
    Press({Key::LeftControl, Key::X});
    Press({Key::Home});
    Press({Key::LeftControl, Key::V});
    Post(input_event::Composition{"にほ"});
    // While a composition is open, Backspace and Enter belong to it: the text stays as it is and
    // nothing is submitted.
    Press({Key::Backspace});
    Press({Key::Enter});
    EXPECT_EQ(TextsOnScreen().at(0).text, "twoにほ<b> ");
    // Posted without a frame of its own, so the end of the composition and its text arrive
    // together. The field holds 7 of its 12 units, so only the first five characters fit.
    Input::Post(input_event::Composition{""});
    Post(input_event::Text{"日本語のテキスト"});
    Press({Key::Enter});
    EXPECT_THAT(events, ElementsAre("submit two日本語のテ<b> ", "end"));
    EXPECT_FALSE(Input::HasTextFocus());
}

// Where the text runs right to left the arrows still go the way they point, Home goes to the start at the right, and
// a selection shows.
TEST_F(CanvasTest, AFieldsCaretGoesTheWayItsArrowsPointInTextThatRunsRightToLeft) {
    Show("{use: InputField, rect: {width: 300}}");
    auto& field = Find<InputField>("InputField");
    Click("InputField");
    Post(input_event::Text{"שלום"});
    Press({Key::Home});
    // The caret is already at the right end, where this text starts, so Right changes nothing and
    // the next character goes in front.
    Press({Key::Right});
    Post(input_event::Text{"<"});
    Press({Key::Left});
    Post(input_event::Text{">"});
    EXPECT_EQ(field.Text(), "<ש>לום");
    Press({Key::End});
    // End is at the left, so Right steps back over the last letter and the mark lands before it.
    Press({Key::Right});
    Post(input_event::Text{"!"});
    EXPECT_EQ(field.Text(), "<ש>לו!ם");

    Press({Key::LeftControl, Key::A});
    engine.Step();
    ASSERT_THAT(field.label->highlights, Not(IsEmpty()));
    EXPECT_GT(field.label->highlights.front().rect.Width(), 50) << "the selection shows";
}

// In a line that changes direction, an arrow walks one cluster at a time through every run to the end of the line
// that it points to, Home and End go to where the line starts and ends as typed, and Shift selects along the way.
TEST_F(CanvasTest, AFieldsCaretWalksThroughEveryChangeOfDirection) {
    struct Case {
        const char* typed;
        std::vector<Key> keys;
        const char* then; // typed after the keys
        const char* shows;
    };
    const auto times = [](Key key, int count) { return std::vector<Key>(static_cast<size_t>(count), key); };
    const auto joined = [](std::vector<Key> first, const std::vector<Key>& more) {
        first.insert(first.end(), more.begin(), more.end());
        return first;
    };
    // Counts above the number of clusters check that the caret stops at the end of the line. Three
    // steps into the first mixed line it stands at the left edge of the Hebrew run, where the
    // run's last letter shows. In the Hebrew line the fifth step left enters the number from its
    // right side, between 1 and 2.
    const Case cases[] = {
        {"ab אבג cd", joined({Key::Home}, times(Key::Right, 10)), "|", "ab אבג cd|"},
        {"ab אבג cd", joined({Key::End}, times(Key::Left, 10)), "|", "|ab אבג cd"},
        {"ab אבג cd", joined({Key::Home}, times(Key::Right, 3)), "|", "ab אבג| cd"},
        {"אבג 12 דה", joined({Key::Home}, times(Key::Left, 12)), "|", "אבג 12 דה|"},
        {"אבג 12 דה", joined({Key::End}, times(Key::Right, 12)), "|", "|אבג 12 דה"},
        {"אבג 12 דה", joined({Key::Home}, times(Key::Left, 5)), "|", "אבג 1|2 דה"},
        {"hello שלום", {Key::Home, Key::End}, "|", "hello שלום|"},
        {"הפגישה בשעה 10", {Key::Home, Key::End}, "|", "הפגישה בשעה 10|"},
        {"10 שלום", {Key::End, Key::Home}, "|", "|10 שלום"},
        {"سلام لا 12", {Key::Home, Key::End, Key::Backspace}, "", "سلام لا 1"},
        {"a 🇫🇷👨‍👩‍👧 b", {Key::End, Key::Left, Key::Left, Key::Backspace}, "", "a 🇫🇷 b"},
    };
    Show("{use: InputField, rect: {width: 400}}");
    auto& field = Find<InputField>("InputField");
    Click("InputField");
    for (const Case& test : cases) {
        // The caret's place after the last case does not matter, as each list of keys starts with
        // Home or End.
        field.SetText(test.typed);
        for (Key key : test.keys) Press({key});
        if (*test.then) Post(input_event::Text{test.then});
        EXPECT_EQ(field.Text(), test.shows) << test.typed;
    }

    // Shift walks the same steps: across the whole mixed line from either end, and the selection covers it.
    for (Key from : {Key::Home, Key::End}) {
        field.SetText("ab אבג 12 cd");
        Press({from});
        // The line has 12 clusters, so 14 steps reach the far end, and the typed character
        // replaces everything.
        for (int i = 0; i < 14; ++i) Press({Key::LeftShift, from == Key::Home ? Key::Right : Key::Left});
        Post(input_event::Text{"x"});
        EXPECT_EQ(field.Text(), "x");
    }
}

TEST_F(CanvasTest, ATextAreaKeepsItsCaretInViewAndLetsGoWhenHidden) {
    Show("{use: TextArea, rect: {width: 300}}");
    auto& field = Find<InputField>("TextArea");
    Click("TextArea");
    for (int line = 0; line < 12; ++line) {
        Post(input_event::Text{"line"});
        // In a text area Enter starts a new line and does not submit.
        Press({Key::Enter});
    }
    EXPECT_GT(field.label->scroll.y, 200);
    // The caret starts on the empty thirteenth line, so twelve steps up bring it to the start of
    // the first.
    for (int line = 0; line < 12; ++line) Press({Key::Up});
    Post(input_event::Text{">"});
    EXPECT_THAT(field.Text(), StartsWith(">line\nline\n"));
    EXPECT_NEAR(field.label->scroll.y, 0, 0.01);

    // Hiding the field has to give up the text focus, or the keyboard would stay with something
    // nobody sees.
    field.Object().SetActive(false);
    EXPECT_FALSE(Input::HasTextFocus());
}

TEST_F(CanvasTest, TheWholeSheetFitsAndIsOneBatch) {
    engine.Build("[{use: ControlSheet}]");
    engine.Step(2);
    int cutShort = 0;
    for (const ScreenText& shown : TextsOnScreen()) cutShort += shown.overflows;
    EXPECT_EQ(cutShort, 3) << "only the three lines that show the ellipsis";

    FlatFrame frame;
    DrawCanvases(frame);
    // Anything on the sheet that could not be drawn together with the rest would add a second
    // batch.
    EXPECT_THAT(frame.overlays.at(0)->batches, SizeIs(1));
}

} // namespace
} // namespace pimlet
