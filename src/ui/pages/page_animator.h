// Fades a page in and out in unscaled time. A page that is leaving takes no more clicks.
#pragma once

#include <functional>

#include "engine/scene/component.h"
#include "engine/scene/tween.h"

namespace pimlet {

class PageAnimator : public Component {
public:
    void Describe(Fields& fields) override;

    void PlayShow(std::function<void()> onFinished);
    void PlayHide(std::function<void()> onFinished);

private:
    void OnDisable() override { m_fade.Kill(); }
    void FadeTo(bool shown, float duration, std::function<void()> onFinished);

    float m_showDuration = 0.25f;
    float m_hideDuration = 0.2f;
    Tween m_fade;
};

} // namespace pimlet
