// The base of every page: whether it is shown, its pop, and the hooks that a page fills in. UIManager shows and hides
// it.
#pragma once

#include <functional>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/tween.h"
#include "ui/pages/page_id.h"

namespace pimlet {

class Control;
class PageAnimator;
class Widget;

class UIPage : public Component {
public:
    void Describe(Fields& fields) override;

    PageId Id() const { return m_id; }
    // From Show until the hide has finished.
    bool Shown() const { return m_shown; }
    bool IsHiding() const { return m_isHiding; }
    // Lets a page ignore the key press that opened it.
    bool ShownThisFrame() const { return m_shownFrame == Clock::FrameCount(); }

    // Once, while the page is still inactive: before OnCreate.
    virtual void Initialize(PageId id);
    virtual void Show();
    void Hide(bool instant);
    void ForceHide() { OnOutAnimationFinished(); }

    virtual Control* GamepadDefaultSelection() const { return nullptr; }
    // Whether a selected control is one of the page's, to select again when the page comes back on top.
    virtual bool Holds(const Control& control) const;
    // Each time the page comes on top.
    virtual void OnFocused() {}
    virtual void OnInAnimationFinished() {}
    void OnOutAnimationFinished();

protected:
    // For a page without an animator that hides with an animation of its own. Returns whether it started one.
    virtual bool PlayCodeHide(std::function<void()> /*onFinished*/) { return false; }

    // The cancel or pause action, unless it is the press that opened the page or is meant for a modal window.
    bool WasAskedToClose() const;

    // These free the cursor and lock the avatar for as long as the page is active.
    virtual void OnActivated();
    virtual void OnDeactivated();

private:
    struct PopPose {
        Vec3 scale;
        Vec2 position;
    };

    void OnEnable() final { OnActivated(); }
    void OnDisable() final { OnDeactivated(); }
    void PlayPop(bool show);
    void ResetPop();

    Ref<PageAnimator> m_animator;
    std::vector<Ref<Widget>> m_popTargets;
    float m_popScale = 0.96f;
    float m_popOffset = 14;
    float m_popInDuration = 0.35f;
    float m_popOutDuration = 0.2f;

    PageId m_id = PageId::MAIN_MENU;
    bool m_shown = false;
    bool m_isHiding = false;
    int64_t m_shownFrame = -1;
    Tween m_popTween;
    std::vector<PopPose> m_popRest;
};

} // namespace pimlet
