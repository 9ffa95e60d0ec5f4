// Letterbox bars for a short cut scene, with a hint on how to skip it. The scene's owner polls SkipRequested. A page or
// a window that opens over the scene keeps its own input: the bars take no skip while one is there.
#pragma once

#include "core/singleton.h"
#include "engine/scene/tween.h"

namespace pimlet {

class Button;
class CanvasGroup;
class Label;
class Widget;

class UICinematicOverlay : public Singleton<UICinematicOverlay> {
public:
    static constexpr float INPUT_GRACE = 0.5f, BAR_DURATION = 0.5f;

    // The start-up step. A dedicated server gets no overlay.
    static void Bootstrap();

    void Describe(Fields& fields) override;

    void Show(bool skippable);
    void Hide();
    bool IsShown() const { return m_isShown; }
    // Since the last Show.
    bool SkipRequested() const { return m_skipRequested; }

private:
    void OnStart() override;
    void OnUpdate() override;
    void RequestSkip();
    void SlideBars(bool in);
    void LayUnderInterface(bool under);

    Ref<SceneObject> m_root;
    Ref<Widget> m_top, m_bottom;
    Ref<Button> m_skipButton;
    Ref<CanvasGroup> m_hintGroup;
    Ref<Label> m_hint;

    bool m_isShown = false;
    bool m_skippable = false;
    bool m_skipRequested = false;
    bool m_isUnderInterface = false;
    int m_order = 0;
    double m_acceptInputAt = 0;
    Tween m_sequence;
};

} // namespace pimlet
