// Fades the whole screen to a colour and back, above every other canvas, and takes the pointer while it does.
#pragma once

#include <functional>

#include "engine/base/color.h"
#include "engine/scene/component.h"
#include "engine/scene/tween.h"

namespace pimlet {

class CanvasGroup;
class Image;

class ScreenFader : public Component {
public:
    using Action = std::function<void()>;

    static constexpr float DEFAULT_DURATION = 0.35f;

    // Out, the caller's work under cover, a hold, and in again. Whatever the actions capture must outlast it, or be
    // a Ref.
    struct Transition {
        Action onBlack;
        float outDuration = DEFAULT_DURATION;
        float inDuration = DEFAULT_DURATION;
        float holdDuration = 0; // in game time
        Action onComplete;
        // Keeps the screen covered until this is true, but no longer than the time-out.
        std::function<bool()> holdUntil;
        float holdTimeout = 0;
        Action onHoldTimeout;
    };

    static void Bootstrap();
    // Null on a dedicated server. A caller that finds none does its work at once.
    static ScreenFader* Instance();

    // A new fade replaces a running one, whose onComplete is dropped.
    Tween FadeToBlack(float duration = DEFAULT_DURATION, Action onComplete = {});
    Tween FadeFromBlack(float duration = DEFAULT_DURATION, Action onComplete = {});
    RoutineHandle FadeTransition(Transition transition);

    bool IsFading() const { return m_currentTween.IsPlaying(); }
    bool IsBlack() const;
    Color GetColor() const { return m_color; }
    void SetColor(Color color);

private:
    void OnCreate() override;
    Tween Fade(float targetAlpha, float duration, Action onComplete);
    Routine RunTransition(Transition transition);
    void SetBlocking(bool block);

    Ref<Image> m_image;
    Ref<CanvasGroup> m_group;
    Tween m_currentTween;
    Color m_color = Color::Black();
    Ease m_ease = Ease::InOutSine;
};

} // namespace pimlet
