/*
 * Drives a chat bubble on a small stage with a speaker, a camera and a wall, and checks when it
 * shows, how large it gets and where it stands. Tests set a text or move an object, let time pass
 * for fades and smoothing, then read alpha, scale, position or the name tag. The bubble and the
 * tag share one billboard, which turns and scales for both.
 */
#include <gmock/gmock.h>

#include "app/installers.h"
#include "chat/face_camera.h"
#include "chat/ui_chat_bubble.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/label.h"
#include "engine/scene/scene.h"
#include "support/test_engine.h"

namespace pimlet {
namespace {

// The wall at z = -3 stands between the camera's side and the speaker at z = 0. The camera's turn
// of 10 degrees gives the billboard a yaw that differs from the default.
constexpr auto STAGE = R"(
- {name: Camera, at: [0, 2, -5], turn: 10, components: {Camera: {}}}
- {name: Wall, at: [0, 2, -3], collider: {box: [10, 10, 0.2]}}
- name: Speaker
  components: {Animator: {controller: pimlet, enabled: false}}
  children:
    - name: Crown
      at: [0, 2, 0]
      children:
        - name: Billboard
          components: {FaceCamera: {}}
          children:
            - {name: Tag}
            - {use: ChatBubble, components: {UIChatBubble: {userNameText: Tag}}}
)";

class BubbleTest : public testing::Test {
protected:
    float Alpha() const { return m_bubble.Object().Get<CanvasGroup>()->alpha; }

    TestEngine m_engine{GameInstallers(), {}};
    SceneObject& m_camera = m_engine.Build(STAGE);
    // The search includes inactive objects because a bubble without text may be switched off.
    UIChatBubble& m_bubble = *Scene::Find<UIChatBubble>(Inactive::Include);
    SceneObject& m_tag = *Scene::FindObject("Tag");
};

TEST_F(BubbleTest, TakesTheNameTagsPlaceUntilItHasFaded) {
    m_bubble.SetText("one", 4);
    EXPECT_FALSE(m_tag.IsActive());
    m_engine.Advance(4.3);
    EXPECT_LT(Alpha(), 0.5);

    // A line that arrives during the fade must not be taken down with the old one.
    m_bubble.SetText("two", 4);
    // By now the first line's fade would have ended. Full alpha and scale show that the new text
    // cancelled it and undid its progress.
    m_engine.Advance(3.9);
    EXPECT_EQ(Alpha(), 1);
    EXPECT_EQ(m_bubble.Object().LocalScale(), Vec3{1});
    m_engine.Advance(0.7);
    EXPECT_FALSE(m_bubble.IsDisplayed());
    EXPECT_TRUE(m_tag.IsActive());

    // With this off, the tag must stay away after the bubble has gone.
    m_bubble.ShowUserNameWhenHidden = false;
    m_bubble.SetText("away", UIChatBubble::UNTIL_HIDDEN);
    m_engine.Advance(m_bubble.HideYield() + 0.1);
    EXPECT_FALSE(m_tag.IsActive());
}

TEST_F(BubbleTest, FitsItsTextBetweenTwoWidthsAndSixLines) {
    const Label& label = m_bubble.Text();
    m_bubble.SetText("hi", 4);
    // A short text gets the minimum width of 82 and a long one stops at 182, where it is cut to
    // six lines. Passing false to Show lifts that line limit for the same text.
    EXPECT_EQ(label.GetWidget().size.x, 82);
    m_bubble.SetText(std::string(250, 'w'), 4);
    EXPECT_EQ(label.GetWidget().size.x, 182);
    EXPECT_EQ(label.LineCount(), 6);
    m_bubble.Show(4, false);
    EXPECT_GT(label.LineCount(), 6);
}

TEST_F(BubbleTest, HidesBehindAWallOnlyWhenFarAway) {
    m_bubble.SetText("psst", UIChatBubble::UNTIL_HIDDEN);
    // At -14 the wall is in the way but the camera is near enough; at -16 it is too far. At 16 the
    // distance is the same with no wall between, so distance alone does not hide the bubble.
    for (const auto& [z, alpha] : {std::pair{-14.0f, 1}, {-16.0f, 0}, {16.0f, 1}}) {
        m_camera.SetPosition({0, 2, z});
        m_engine.Advance(0.6);
        EXPECT_EQ(Alpha(), alpha) << z;
    }
}

TEST_F(BubbleTest, TheBillboardFollowsWalkingAndCrouchingButNotBobbing) {
    SceneObject &billboard = *Scene::FindObject("Billboard"), &head = *billboard.Parent();
    m_engine.Step();
    head.Parent()->SetPosition({3, 0, 0});
    // A rise of 0.1 is bobbing and must be ignored, so the billboard stays at y = 2 while it
    // follows the walk to x = 3.
    head.SetLocalPosition({0, 2.1f, 0});
    m_engine.Step(3);
    EXPECT_LT(glm::distance(billboard.Position(), Vec3(3, 2, 0)), 0.01);
    EXPECT_NEAR(billboard.Yaw(), 10, 0.01);

    // A drop of half a unit counts as crouching and is followed: 1.5 plus the extra 0.19 gives
    // 1.69. The tolerance leaves room for smoothing.
    head.SetLocalPosition({0, 1.5f, 0});
    billboard.Get<FaceCamera>()->ExtraHeight = 0.19f;
    m_engine.Advance(0.2);
    EXPECT_NEAR(billboard.Position().y, 1.69, 0.03);
}

TEST_F(BubbleTest, CloseToTheCameraItStopsGrowingOnTheScreen) {
    // Scale divided by distance stands for the size on screen. It is equal at 1 and 3 because the
    // scale shrinks as the camera comes close; between 10 and 20 the scale is constant, so
    // doubling the distance halves the size.
    const auto apparentSizeFrom = [&](float distance) {
        m_camera.SetPose({0, 2, -distance}, {});
        m_engine.Step();
        return Scene::FindObject("Billboard")->LocalScale().x / distance;
    };
    EXPECT_FLOAT_EQ(apparentSizeFrom(1), apparentSizeFrom(3));
    EXPECT_FLOAT_EQ(apparentSizeFrom(10), 2 * apparentSizeFrom(20));
}

} // namespace
} // namespace pimlet
