/*
 * Shows one letter on paper and turns clicks and keys into two signals; answering and deleting are
 * left to whoever listens. The constructor builds the widgets once, and Show fills them for a
 * letter. Update has to run each frame, as it reads the keys, scrolls and ends an armed delete
 * when its time is up. The keys submit the buttons, so they take the same path as a click.
 * m_deleteArmedUntil holds the armed state, and SetDeleteArmedLook draws the button from it and
 * m_sent, so it must follow a change of either.
 */
#include "mail/ui/inbox/mail_reader.h"

#include "engine/audio/audio.h"
#include "engine/canvas/controls/scroll_view.h"
#include "engine/canvas/controls/scrollbar.h"
#include "engine/input/input.h"
#include "engine/input/input_consts.h"
#include "mail/client/mail_addresses.h"
#include "mail/ui/kit/mail_key_hint.h"
#include "mail/ui/mail_texts.h"
#include "ui/ui_gamepad.h"

namespace pimlet {
namespace {

using namespace MailColors;
using Kit = MailUiKit;
using MailTexts::L;
using enum MailUiKit::Face;

// Darker than the green of the list's rows, as the paper is light.
constexpr Color READ_ON_PAPER{0.18f, 0.48f, 0.3f, 1};
constexpr MailButtonColors DELETE_ARMED{Danger.WithAlpha(0.28f), Danger.WithAlpha(0.36f), Danger.WithAlpha(0.44f)};
constexpr float HEAD_HEIGHT = 45;
constexpr float SCROLL_SPEED = 1100;
constexpr float DISABLED_ALPHA = 0.45f;
// What the note asks for beside the buttons, though it takes whatever is left.
constexpr float NOTE_WIDTH = 240;
// Reply is as wide as its text, so that no language sets it smaller than Delete beside it.
constexpr float REPLY_LEAST_WIDTH = 240, DELETE_WIDTH = 320;

} // namespace

MailReader::MailReader(const Component& parent) : m_root(&Kit::Node("Reader", parent)) {
    Kit::Fill(*m_root);
    Kit::Column(*m_root, 21);

    const Image& paper = Kit::Box("Paper", *m_root, Paper, Kit::ROW_RADIUS);
    Kit::Fill(paper);
    Kit::Column(paper, 21, {Kit::PAPER_PADDING, Kit::PAPER_PADDING, 36, 30});
    BuildHead(paper);
    Kit::Size(Kit::Box("Rule", paper, PaperMuted.WithAlpha(0.18f), 0), Widget::UNSET, 2);

    m_readerScroll = &Kit::Scroller("BodyScroll", paper, 0);
    m_readerScroll->scrollbar = &Kit::BuildPaperScrollbar(*m_readerScroll);
    m_readerBody = &Kit::Paragraph("Body", *m_readerScroll->content, {27, PaperInk, Regular, Align::TopLeft});
    m_readerBody->style.lineSpacing = 12;
    // Outside the scroller, so it stays in sight while the body scrolls.
    m_readerSignature = &Kit::Line("Signature", paper, {24, PaperMuted, Italic, Align::Right});

    BuildActions();
}

void MailReader::BuildHead(const Component& paper) {
    const Widget& head = Kit::Node("Head", paper);
    Kit::Size(head, Widget::UNSET, HEAD_HEIGHT);
    Kit::Row(head, 15);
    m_readerFromLabel = &Kit::Caption("From", head, {19, PaperMuted, Bold});
    m_readerName = &Kit::Line("Name", head, {30, PaperInk, Bold});
    m_readerAddress = &Kit::Line("Address", head, {22, PaperAddress, Bold});
    // The address takes the width left over, which pushes the status and the date to the right
    // edge.
    Kit::FillWidth(*m_readerAddress);
    m_readerAddress->GetWidget().clip = true; // a long name may leave no room even for the ellipsis

    m_readerStatus = &Kit::Node("Status", head);
    Kit::Row(*m_readerStatus, 6);
    m_readerStatusIcon = &Kit::Icon("Icon", *m_readerStatus, MailIcon::Check, READ_ON_PAPER, 22);
    m_readerStatusIcon->GetWidget().position.y = -3; // down to the baseline
    m_readerStatusText = &Kit::Caption("Text", *m_readerStatus, {21, READ_ON_PAPER, Bold});

    m_readerDate = &Kit::Caption("Date", head, {21, PaperMuted});
    Kit::OnBaseline(HEAD_HEIGHT, {m_readerFromLabel.Get(), m_readerName.Get(), m_readerAddress.Get(),
                                  m_readerStatusText.Get(), m_readerDate.Get()});
}

void MailReader::BuildActions() {
    // Where the buttons leave the note too little room beside them, it goes under them.
    const Widget& actions = Kit::Node("Actions", *m_root);
    Kit::Row(actions, 18).wrap = true;
    const Widget& buttons = Kit::Node("Buttons", actions);
    Kit::Size(buttons, Widget::UNSET, Kit::ACTION_HEIGHT);
    Kit::Row(buttons, 18);

    m_replyButton =
        &Kit::TextButton("Reply", buttons, {Kit::ButtonStyle::Primary, Kit::ACTION_HEIGHT, MailIcon::Reply});
    m_replyButton->GetWidget().minSize.x = REPLY_LEAST_WIDTH;
    // Found by name, so it relies on the kit calling this child Icon. ShowActions swaps its sprite
    // and dims it.
    m_replyIcon = m_replyButton->Object().FindChild("Icon")->Get<Image>();
    m_replyButton->Clicked.Connect(this, [this] { ReplyWanted(); });
    MailKeyHint::Attach(*m_replyButton, "enter", "pad_a");

    m_deleteButton = &Kit::TextButton("Delete", buttons,
                                      {Kit::ButtonStyle::Danger, Kit::ACTION_HEIGHT, MailIcon::Trash, DELETE_WIDTH});
    m_deleteButton->Clicked.Connect(this, &MailReader::OnDeleteClicked);
    MailKeyHint::Attach(*m_deleteButton, "del", "pad_x");

    // Beside the buttons, it shrinks and takes a second line before it gets too small to read.
    m_readerNote = &Kit::Line("Note", actions, {19.5f, TextMuted, Regular, Align::Right});
    m_readerNote->style.minSize = 15;
    m_readerNote->style.wrap = true;
    m_readerNote->style.maxLines = 2;
    m_readerNote->GetWidget().flex.x = 1;
    // With Reply at its least width the buttons take 240 + 18 + 320 = 578. A gap of 18 and this
    // 240 make 836, and in less than that the note goes under them.
    m_readerNote->GetWidget().preferredSize.x = NOTE_WIDTH;
}

void MailReader::Show(const ListedLetter& letter) {
    // The tab counts as well as the id: letter 7 in Sent after letter 7 in Received starts unarmed
    // and at the top. Shown again, the same letter keeps its armed delete too, so a refresh
    // between two clicks does not undo the first.
    if (letter.id != m_letterId || letter.sent != m_sent) {
        m_letterId = letter.id;
        m_sent = letter.sent;
        // The look is not redrawn here, since ShowActions does it at the end of Show, once m_sent
        // is right.
        m_deleteArmedUntil.reset();
        // A glide still running would carry the new letter away from its top.
        m_readerScroll->StopMoving();
        m_readerScroll->content->position = {};
    }
    const std::string place = MailAddresses::GetPlaceName(letter.houseId);
    const std::string address = place.empty() ? L("mail.no_house") : place;
    ShowHead(letter, address);
    m_readerBody->SetText(letter.body);
    m_readerSignature->SetText(letter.sent ? MailAddresses::OwnSignature()
                                           : MailAddresses::Signature(letter.name, letter.houseId < 0 ? "" : address));
    ShowActions(letter);
}

void MailReader::ShowHead(const ListedLetter& letter, const std::string& address) {
    m_readerFromLabel->SetText(L(letter.sent ? "mail.to" : "mail.from"));
    m_readerName->SetText(letter.name);
    m_readerAddress->SetText(address);
    m_readerDate->SetText(MailTexts::FormatDate(letter.sentAt));

    // A received letter shows no status. A sent one shows its text, with the check mark only once
    // it is read.
    m_readerStatus->Object().SetActive(letter.sent);
    m_readerStatusIcon->Object().SetActive(letter.read);
    m_readerStatusText->SetText(L(letter.read ? "mail.read" : "mail.not_read"));
    m_readerStatusText->color = letter.read ? READ_ON_PAPER : PaperMuted;
}

void MailReader::ShowActions(const ListedLetter& letter) {
    const bool canReply = MailAddresses::ResidentOf(letter.houseId).has_value();
    m_replyButton->interactable = canReply;
    m_replyButton->SetText(L(letter.sent ? "mail.write_again" : "mail.reply"));
    m_replyIcon->sprite = SpriteOf(letter.sent ? MailIcon::Pen : MailIcon::Reply);
    m_replyButton->GetLabel()->color = m_replyIcon->color = OnAccent.WithAlpha(canReply ? 1 : DISABLED_ALPHA);

    const std::string keptNote = L(letter.sent ? "mail.sent_note" : "mail.kept_note");
    m_readerNote->SetText(canReply ? keptNote : L("mail.reply_no_house", letter.name));
    SetDeleteArmedLook();
}

void MailReader::Update() {
    // Comes before the keys, so that a Delete press after the time is up arms again instead of
    // deleting. OnDeleteClicked does not look at the clock.
    if (m_deleteArmedUntil && Clock::UnscaledTime() > *m_deleteArmedUntil) DisarmDelete();

    // The keys share the stick's action, but a press turns a page.
    const int pages = Input::Pressed(Key::PageDown) - Input::Pressed(Key::PageUp);
    if (pages != 0) m_readerScroll->GlideByPages(pages);
    // While a page key is held the axis is ignored; otherwise its tilt would stop the glide that
    // the press has just begun.
    const bool keyHeld = Input::Held(Key::PageUp) || Input::Held(Key::PageDown);
    if (const float tilt = Input::Axis(UIGamepad::SCROLL_ACTION);
        !keyHeld && std::abs(tilt) > UIGamepad::SCROLL_DEAD_ZONE) {
        m_readerScroll->StopMoving();
        // Half a tilt over a frame of 0.02 s moves 0.5 * 1100 * 0.02 = 11 units.
        m_readerScroll->SetOffset(m_readerScroll->Offset() - tilt * SCROLL_SPEED * Clock::UnscaledDeltaTime());
    }
    if (Input::Pressed(InputConsts::Action::UISubmit)) {
        // The note beside the button says why.
        m_replyButton->interactable ? m_replyButton->Submit() : Audio::PlayOneShot("UI/Denied");
    } else if (Input::Pressed(Key::Delete) || Input::Pressed(PadButton::West)) {
        m_deleteButton->Submit();
    }
}

// The first click arms, and a second one while still armed deletes. Armed at 10 on the unscaled
// clock, it lasts until 14.
void MailReader::OnDeleteClicked() {
    if (!m_deleteArmedUntil) {
        m_deleteArmedUntil = Clock::UnscaledTime() + DELETE_CONFIRM_TIME;
        return SetDeleteArmedLook();
    }
    // Disarmed before the signal, so that listeners find the button at rest, whatever they show
    // next.
    DisarmDelete();
    Audio::PlayOneShot("Mail/Crumple");
    DeleteConfirmed();
}

void MailReader::DisarmDelete() {
    m_deleteArmedUntil.reset();
    SetDeleteArmedLook();
}

void MailReader::SetDeleteArmedLook() {
    auto& feedback = *m_deleteButton->Object().Get<MailButtonFeedback>();
    m_deleteButton->GetLabel()->color = m_deleteArmedUntil ? Color::White() : Danger;
    if (m_deleteArmedUntil) {
        // This replaces all three shades, so an armed button keeps its armed look while hovered or
        // pressed.
        feedback.SetColors(DELETE_ARMED);
        m_deleteButton->SetText(L(m_sent ? "mail.remove_confirm" : "mail.delete_confirm"));
    } else {
        feedback.SetColors(Kit::ColorsOf(Kit::ButtonStyle::Danger));
        m_deleteButton->SetText(L(m_sent ? "mail.remove" : "mail.delete"));
    }
}

} // namespace pimlet
