/*
 * Exercises the chat log's two views of the same messages, the lasting history and the overlay of
 * passing lines, and then the mobile layout around the on-screen keyboard. The fixture builds a
 * canvas with the Chat template and initializes the log before a test adds messages. Time is
 * advanced by hand, since dividers, fading and docking depend on it.
 */
#include <gmock/gmock.h>

#include "app/installers.h"
#include "chat/mobile/mobile_keyboard_band.h"
#include "chat/mobile/ui_chat_mobile.h"
#include "chat/ui_chat_log.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/controls/input_field.h"
#include "engine/canvas/controls/scroll_view.h"
#include "engine/scene/scene.h"
#include "support/test_engine.h"

namespace pimlet {
namespace {

using namespace testing;

class ChatLogTest : public Test {
protected:
    // On mobile the MobileManager is built before the chat, so that it is already there when the
    // chat is set up.
    explicit ChatLogTest(bool mobile = false) : m_engine(GameInstallers(), {.mobile = mobile}) {
        if (mobile) m_engine.Build("[{name: Phone, components: {MobileManager: {}}}]");
        m_log = m_engine.Build("[{name: Hud, canvas: {}, children: [{use: Chat}]}]").GetInChildren<UIChatLog>();
        m_log->Initialize();
        m_engine.Step();
    }

    void Say(const std::string& text, float duration = 4) { m_log->AddMessage("Bob", text, duration, false); }
    void SayMany(int count) {
        for (int i = 0; i < count; ++i) Say(std::to_string(i));
        m_engine.Step();
    }

    TestEngine m_engine;
    Ref<UIChatLog> m_log;
};

TEST_F(ChatLogTest, DividersDateTheLinesAndOutlastThem) {
    m_log->AddCustomMessage("untimed");
    // This notice is missing from the expected lines: with these flags it does not enter the
    // history.
    m_log->AddCustomMessage("passing", true, true);
    Say("one");
    // The second line comes 299 seconds after the divider and needs no new one. At 300.01 the
    // third does, although it follows the second by about a second, so the gap is measured from
    // the divider and not from the last line.
    m_engine.Step(1, 299);
    Say("two");
    m_engine.Step(1, 1.01);
    Say("three");
    EXPECT_THAT(m_log->Lines(),
                ElementsAre("untimed", HasSubstr("12:01"), "Bob: one", "Bob: two", HasSubstr("12:06"), "Bob: three"));

    const int components = Scene::ComponentCount();
    // Six lines plus 76 make 82, two over the limit of 80. "untimed" and "Bob: one" go, while the
    // 12:01 divider stays because it still dates "Bob: two".
    SayMany(76);
    EXPECT_THAT(m_log->Lines(), SizeIs(80));
    EXPECT_THAT(m_log->Lines()[0], HasSubstr("12:01"));
    EXPECT_EQ(m_log->Lines()[1], "Bob: two");
    // One more line pushes out "Bob: two", and its divider goes too, having nothing left to date.
    SayMany(1);
    EXPECT_THAT(m_log->Lines()[0], HasSubstr("12:06"));
    // The count was taken with six lines, so a longer history must not cost more components.
    EXPECT_EQ(Scene::ComponentCount(), components);
}

TEST_F(ChatLogTest, OverlayLinesFadeInOrderWithinFifteenSeconds) {
    Say("long", 10);
    Say("short", 4);
    Say("endless", 60);
    // The short line is past its 4 seconds but waits for the longer one above it, so lines leave
    // from the top. Both are gone at 10.6 seconds.
    m_engine.Advance(10.4, 0.1);
    EXPECT_THAT(m_log->TempLines(), SizeIs(3));
    m_engine.Advance(0.2, 0.1);
    EXPECT_THAT(m_log->TempLines(), ElementsAre("Bob: endless"));
    // 15.6 seconds have passed, so the 60 asked for were cut to the overlay's maximum of 15.
    m_engine.Advance(5, 0.1);
    EXPECT_THAT(m_log->TempLines(), IsEmpty());
}

TEST_F(ChatLogTest, ALongNoticeIsCutInTheOverlayAndPushesOutWhatNoLongerFits) {
    SayMany(5);
    const std::string notice = "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12";
    m_log->AddCustomMessage(notice);
    m_engine.Step();
    // The tall notice needs the room of older lines. The overlay shows nine of its twelve rows and
    // a hint, while the history keeps the full text.
    EXPECT_THAT(m_log->TempLines(), Not(Contains("Bob: 2")));
    EXPECT_THAT(m_log->TempLines().back(), EndsWith("9\n… Open the chat to read it all"));
    EXPECT_EQ(m_log->Lines().back(), notice);
}

TEST_F(ChatLogTest, FollowsNewLinesUnlessTheReaderHasScrolledUp) {
    EXPECT_TRUE(m_log->TryFadeIn());
    EXPECT_FALSE(m_log->TryFadeIn());
    ScrollView& view = m_log->GetScrollView();
    // The second burst starts with the view already overflowing, so it tests following from the
    // bottom and not just the first overflow.
    for (int burst = 0; burst < 2; ++burst) {
        SayMany(20);
        EXPECT_GT(view.Overflow(), 0);
        EXPECT_NEAR(view.Offset(), view.Overflow(), 0.5);
    }
    // The reader is now away from the bottom, and new lines must not move the view.
    view.SetOffset(100);
    SayMany(5);
    EXPECT_NEAR(view.Offset(), 100, 0.5);
}

struct MobileChatTest : ChatLogTest {
    MobileChatTest() : ChatLogTest(true) {}
};

TEST_F(MobileChatTest, DocksAboveTheKeyboardAndReturnsToWhereItWas) {
    InputField& field = *Scene::Find<InputField>();
    // Copied by value, because docking moves the widget and the end of the test needs the old
    // position.
    const Vec2 resting = field.GetWidget().position;
    const SceneObject& dot = *Scene::FindObject("UnreadDot");
    Say("hello");
    EXPECT_TRUE(dot.IsActive());
    Scene::FindObject("ChatHistoryButton")->Get<Button>()->Submit();
    EXPECT_TRUE(m_log->IsShown());
    EXPECT_FALSE(dot.IsActive());

    MobileKeyboardBand::SetPlatform({.measure = [] { return 0.4f; }});
    field.Focus();
    m_engine.Advance(1);
    // The measured value is a share of the screen's height. The field sits 10 above the keyboard,
    // and the panel 6 above the field's top edge.
    const float fieldY = Canvas::OverlaySize().y * 0.4f + 10;
    EXPECT_NEAR(field.GetWidget().position.y, fieldY, 0.1);
    EXPECT_NEAR(m_log->Panel().position.y, fieldY + field.GetWidget().size.y + 6, 0.1);

    // A keyboard this tall leaves almost no room, so the panel stops shrinking at 120.
    MobileKeyboardBand::SetPlatform({.measure = [] { return 0.9f; }});
    m_engine.Advance(1);
    EXPECT_EQ(m_log->Panel().size.y, 120);

    field.EndEditing();
    // No time passes after editing ends, so the return is immediate. The state is HISTORY because
    // the history was open before the field got focus.
    EXPECT_EQ(field.GetWidget().position, resting);
    EXPECT_EQ(Scene::Find<UIChatMobile>()->State(), UIChatMobile::EState::HISTORY);
}

TEST_F(MobileChatTest, AKeyboardThatCannotBeMeasuredIsGuessedAtAndWarnedOfOnce) {
    // Discards warnings from the setup, so the count at the end covers only this test.
    m_engine.TakeLog(LogLevel::Warning);
    MobileKeyboardBand::SetPlatform(
        {.measure = []() -> float { throw std::runtime_error("no window"); }, .isVisible = [] { return true; }});
    // Each call must fall back to the fixed height while the measurement throws, but the repeated
    // failure may be logged only once.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(MobileKeyboardBand::Get(true).bottom, MobileKeyboardBand::FALLBACK_KEYBOARD_HEIGHT);
        m_engine.Advance(0.1);
    }
    EXPECT_THAT(m_engine.TakeLog(LogLevel::Warning), SizeIs(1));
}

} // namespace
} // namespace pimlet
