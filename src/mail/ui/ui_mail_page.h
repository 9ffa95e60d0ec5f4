// The mail page, which is built in code and opens over the HUD. It holds the inbox, the picker of recipients and the
// editor, and sees to opening, closing and going from one to another.
#pragma once

#include <memory>

#include "ui/pages/ui_page.h"

namespace pimlet {

class CanvasGroup;
class MailComposeView;
class MailInboxView;
class MailPickerView;
class MailView;

class UIMailPage : public UIPage {
public:
    // Where the editor leads back to.
    enum class Origin { Hud, Inbox, Picker };

    UIMailPage();
    ~UIMailPage() override;

    // Once, while the page is inactive.
    void Build();

    // Which view the page shows when it next opens, or when the request is applied. It falls back to the inbox.
    void RequestInbox() { m_requestedHouse.reset(); }
    void RequestCompose(int houseId) { m_requestedHouse = houseId; }
    void ApplyRequestedView();

    void ShowInbox();
    void ShowPicker(bool clearSearch);
    void ShowCompose(int houseId, Origin origin);
    void GoBack();
    void Close();
    // Flies the editor away, and goes on to the letter's copy, or closes.
    void PlaySendAway();

    void Show() override;
    Control* GamepadDefaultSelection() const override;

private:
    bool PlayCodeHide(std::function<void()> onFinished) override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnUpdate() override;

    void SwitchTo(MailView& view);
    void ReturnTo(Origin origin);
    bool WasAskedToGoBack() const;
    bool IsShowing(const MailView& view) const { return Shown() && !IsHiding() && m_view == &view; }
    void Relabel();

    void AnimateIn();
    Tween BeginAnimation();
    void ResetAnimation();

    std::unique_ptr<MailInboxView> m_inbox;
    std::unique_ptr<MailComposeView> m_compose;
    std::unique_ptr<MailPickerView> m_picker;
    MailView* m_view = nullptr; // one of those three
    int64_t m_viewFrame = -1;
    Origin m_composeOrigin = Origin::Hud;
    std::optional<int> m_requestedHouse;

    Ref<CanvasGroup> m_group;
    Tween m_animation;
    bool m_opening = false;
    bool m_sendingAway = false;
};

} // namespace pimlet
