/*
 * Builds one hidden note and reuses it for each message: Show stores the text's key and argument,
 * then runs a single fade in, wait and fade out, which ends by switching the object off. OnUpdate
 * cuts that short when the mail page is the current one.
 */
#include "mail/ui/mail_toast.h"

#include "engine/canvas/canvas_group.h"
#include "engine/canvas/canvas_tweens.h"
#include "mail/ui/kit/mail_ui_kit.h"
#include "mail/ui/mail_texts.h"
#include "ui/ui_manager.h"

namespace pimlet {
namespace {

using Kit = MailUiKit;

// With the four seconds of TOAST_DURATION between them, a note stays for 4.6 seconds in all.
constexpr float FADE_IN = 0.2f, FADE_OUT = 0.4f;

} // namespace

MailToast& MailToast::BuildToast(const Component& interfaceRoot) {
    const Image& box = Kit::Box("MailToast", interfaceRoot, MailColors::Ink, Kit::PANEL_RADIUS);
    box.Object().SetActive(false);
    Widget& widget = box.GetWidget().Place(Align::Top, {0, -40}, {});
    widget.fitWidth = widget.fitHeight = true;
    Kit::Row(box, 16, {26, 30, 18, 18});
    Kit::Outline(box, MailColors::Gold.WithAlpha(0.45f), Kit::PANEL_RADIUS, 2);
    Kit::Icon("Icon", box, MailIcon::Envelope, MailColors::Gold, 34);

    auto& toast = box.Object().Add<MailToast>();
    toast.m_text = &Kit::Caption("Text", box, {25, MailColors::Text, Kit::Face::Bold});
    toast.m_group = &box.Object().Add<CanvasGroup>();
    toast.m_group->interactable = toast.m_group->blocksPointer = false;
    L10n::LocaleChanged().Connect(&toast, &MailToast::ShowText);
    return toast;
}

void MailToast::OnUpdate() {
    if (!UIManager::IsInstanced() || !UIManager::Instance()->IsCurrentPage(PageId::MAIL)) return;
    // The sequence goes first, so that nothing of it still runs on a hidden note.
    Tween::KillAll(this);
    Object().SetActive(false);
}

void MailToast::ShowText() {
    m_text->SetText(MailTexts::L(m_key, m_argument));
}

void MailToast::Show(std::string key, std::string argument) {
    m_key = std::move(key);
    m_argument = std::move(argument);
    ShowText();
    Object().MoveToLastSibling();
    Object().SetActive(true);
    // A sequence left from the last note would otherwise fade this one out and hide it too early.
    Tween::KillAll(this);
    m_group->alpha = 0;
    Tween::Sequence(this)
        .Unscaled()
        .Append(CanvasTween::Fade(*m_group, 1, FADE_IN))
        .AppendInterval(TOAST_DURATION)
        .Append(CanvasTween::Fade(*m_group, 0, FADE_OUT))
        .OnComplete([this] { Object().SetActive(false); });
}

} // namespace pimlet
