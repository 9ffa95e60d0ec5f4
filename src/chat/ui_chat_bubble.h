// The speech bubble over a Pimlet's head. It pops in, sizes itself to its text, takes the name tag's place while it
// shows, and fades away when it is both far from the camera and behind a wall. Use the template ChatBubble.
#pragma once

#include <limits>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/tween.h"

namespace pimlet {

class CanvasGroup;
class Label;
class Widget;

class UIChatBubble : public Component {
public:
    static constexpr float UNTIL_HIDDEN = std::numeric_limits<float>::max();

    void Describe(Fields& fields) override;

    // Replaces whatever is showing at once. A long text is cut short. Gives the number of this showing.
    int SetText(std::string message, float displayDuration);

    // Shows what the label already holds, as a new showing.
    void Show(float duration, bool capLines);
    Label& Text() const;

    void Hide();
    void HideAtOnce();
    // Hides only if that showing is still the bubble's, and not a text that has replaced it since.
    void HideShowing(int showing);

    // Hides, and gives the seconds until the bubble is gone.
    float HideYield();

    // True until it has faded out.
    bool IsDisplayed() const { return m_isDisplayed; }

    bool ShowUserNameWhenHidden = true;

private:
    void OnCreate() override;
    void OnUpdate() override;

    void Finish();
    void UpdateLayout(bool capLines);
    void UpdateOcclusion();
    bool IsFarAndBehindWall() const;
    void ApplyAlpha();
    Tween FadeTo(float alpha, float duration);

    Ref<Label> m_text;
    Ref<Widget> m_background;
    Ref<CanvasGroup> m_group;
    Ref<SceneObject> m_userNameText;
    float m_fadeOutDuration = 0.5f;
    float m_fadeInDuration = 0.12f;
    float m_popInDuration = 0.25f;
    float m_popInStartScale = 0.85f;
    float m_minTextWidth = 82;
    float m_maxTextWidth = 182;
    int m_maxLines = 6;
    float m_paddingLeft = 9, m_paddingRight = 9, m_paddingTop = 9, m_paddingBottom = 25;
    float m_maxDistanceThroughWalls = 15;
    LayerMask m_wallLayers{1};
    float m_occlusionCheckInterval = 0.25f;
    float m_occlusionFadeDuration = 0.25f;

    bool m_isDisplayed = false;
    int m_showing = 0;
    float m_displayDuration = 0;
    float m_time = 0;
    Tween m_fadeTween, m_scaleTween;
    Vec3 m_baseScale{1};
    float m_fadeAlpha = 1;
    float m_occlusionAlpha = 1;
    bool m_occluded = false;
    double m_nextOcclusionCheckTime = 0;
};

} // namespace pimlet
