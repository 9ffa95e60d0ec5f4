/*
 * Runs the letter editor, from Open through typing and sending to the server's answer.
 * m_addressedTo stays the person the letter was begun for, while m_recipient follows the house's
 * present owner; once the house has changed hands, sending is held back. m_sending and m_refusal
 * hold the state of the attempt, and Relabel derives the recipient row, the hint and the send
 * button from them, so it has to run after either changes. Drafts are saved at each change and
 * dropped once the letter is sent. On a phone, LayoutPanel docks the panel above the keyboard.
 */
#include "mail/ui/mail_compose_view.h"

#include "chat/mobile/mobile_keyboard_band.h"
#include "core/mobile_manager.h"
#include "engine/audio/audio.h"
#include "engine/base/text.h"
#include "engine/canvas/controls/input_field.h"
#include "engine/canvas/controls/scrollbar.h"
#include "engine/input/input.h"
#include "mail/client/mail_client.h"
#include "mail/letter_text.h"
#include "mail/mail_limits.h"
#include "mail/ui/kit/mail_key_hint.h"
#include "mail/ui/mail_texts.h"
#include "mail/ui/ui_mail.h"
#include "mail/ui/ui_mail_page.h"

namespace pimlet {
namespace {

namespace Colors = MailColors;
using Kit = MailUiKit;
using MailLimits::MAX_LETTER_LENGTH;
using MailTexts::L;
using enum MailUiKit::Face;

constexpr Vec2 COMPOSE_SIZE{1170, 948};
constexpr float LEAST_MARGINS = 60;
constexpr Insets PAPER_INSETS{Kit::PAPER_PADDING, Kit::PAPER_PADDING, 33, 27};
// Multiplied before dividing, because integers round down: a limit of 1005 would give 904, but 900
// the other way round.
constexpr int NEARLY_FULL = MAX_LETTER_LENGTH * 9 / 10;

constexpr double DOCK_GRACE = 0.4;
// The speed is a rate per second, and the threshold a share of the page's height: on a page of
// 1000 units, a keyboard of up to 50 counts as none.
constexpr float DOCK_FOLLOW_SPEED = 18, DOCK_MARGIN = 10, DOCK_THRESHOLD = 0.05f;
constexpr float DOCKED_MAX_WIDTH = 1900, DOCKED_MIN_HEIGHT = 260, DOCKED_SIDE_MARGINS = 40;
// Below this, the room above a keyboard is left to the text; above it, the header and the recipient stay in view.
constexpr float DOCKED_ROOMY_HEIGHT = 640;
constexpr Insets DOCKED_PAPER_INSETS{Kit::PAPER_PADDING, Kit::PAPER_PADDING, 15, 15};

bool WasAskedToSend() {
    // The modifier may be held for any time, but Enter must go down in this very frame, so holding
    // both asks only once. Enter alone is left to the text, which has several lines.
    const bool modifier = Input::Held(Key::LeftControl) || Input::Held(Key::RightControl) ||
                          Input::Held(Key::LeftCommand) || Input::Held(Key::RightCommand);
    const bool enter = Input::Pressed(Key::Enter) || Input::Pressed(Key::KeypadEnter);
    return (modifier && enter) || Input::Pressed(PadButton::North);
}

} // namespace

MailComposeView::MailComposeView(UIMailPage& page) : MailView(page, "Compose") {
    m_composeHeader = &Kit::Header(Panel(), "mail.write_title");
    Kit::CloseButton(*m_composeHeader).Clicked.Connect(&page, &UIMailPage::GoBack);
    const Image& well = Kit::Well(Panel(), 24);
    // Kept for LayoutPanel, which takes the padding away while the panel is docked.
    m_wellLayout = well.Object().Get<StackLayout>();
    BuildRecipientRow(well);
    BuildPaper(well);
    BuildFooter();
}

void MailComposeView::BuildRecipientRow(const Component& well) {
    Image& row = Kit::Box("To", well, Colors::Faint, Kit::ROW_RADIUS);
    m_toRow = &row.GetWidget();
    Kit::Size(row, Widget::UNSET, 84);
    Kit::Row(row, 18, {24, 24});
    Kit::Localize(Kit::Caption("ToLabel", row, {20, Colors::TextMuted, Bold}), "mail.to");
    m_toName = &Kit::Line("Name", row, {30, Colors::Text, Bold});

    const Image& chip = Kit::Box("Address", row, Colors::AccentTint(0.18f), Kit::BUTTON_RADIUS);
    Kit::Row(chip, 8, {13, 15, 6, 6});
    Kit::Icon("Icon", chip, MailIcon::House, Colors::AccentText, 22);
    m_toAddress = &Kit::Caption("Text", chip, {21, Colors::AccentText, Bold});

    // A long text shrinks, takes a second line beside a long name, and only then ends in an ellipsis.
    m_toStatus = &Kit::Line("Status", row, {21, Colors::TextSecondary, Regular, Align::Right});
    Kit::Size(*m_toStatus, 240, 72);
    // Unlike FillWidth, this keeps a floor of 240 units and adds what the row has left over.
    m_toStatus->GetWidget().flex.x = 1;
    m_toStatus->style.minSize = 16;
    // Line switches wrapping off, so it has to be switched on again after it.
    m_toStatus->style.wrap = true;
    m_toStatus->style.maxLines = 2;
}

void MailComposeView::BuildPaper(const Component& well) {
    const Image& paper = Kit::Box("Paper", well, Colors::Paper, Kit::ROW_RADIUS);
    Kit::Fill(paper);
    m_paperLayout = &Kit::Column(paper, 15, PAPER_INSETS);
    m_yourLetterLabel = &Kit::Caption("Label", paper, {19, Colors::PaperMuted, Bold});
    Kit::Localize(*m_yourLetterLabel, "mail.your_letter");

    m_input = &Kit::Field("Input", paper, {27, Colors::PaperInk, Regular, Align::TopLeft}, "mail.placeholder",
                          Colors::PaperMuted.WithAlpha(0.7f));
    m_input->label->style.lineSpacing = 12;
    m_input->SetMultiLine(true);
    m_input->SetLimit(MAX_LETTER_LENGTH);
    m_input->scrollbar = &Kit::BuildPaperScrollbar(*m_input);
    m_input->Changed.Connect(this, &MailComposeView::OnInputChanged);

    m_signature = &Kit::Line("Signature", paper, {24, Colors::PaperMuted, Italic, Align::Right});
}

void MailComposeView::BuildFooter() {
    const Widget& footer = Kit::Node("Footer", Panel());
    Kit::Size(footer, Widget::UNSET, Kit::ACTION_HEIGHT);
    Kit::Row(footer, 21);

    const Widget& info = Kit::Node("Info", footer);
    // Takes the free width, which pushes both buttons to the right end.
    Kit::FillWidth(info);
    Kit::Column(info, 3).align = Align::Left;
    m_counter = &Kit::Line("Counter", info, {22, Colors::Text, Bold});
    // Beside the buttons of a narrow screen, a long hint shrinks and takes a second line.
    m_composeHint = &Kit::Line("Hint", info, {19, Colors::Danger});
    m_composeHint->style.minSize = 15;
    m_composeHint->style.wrap = true;
    m_composeHint->style.maxLines = 2;

    Button& cancel = Kit::TextButton("Cancel", footer, {Kit::ButtonStyle::Secondary, Kit::ACTION_HEIGHT});
    Kit::Localize(cancel, "mail.cancel");
    cancel.Clicked.Connect(&m_page, &UIMailPage::GoBack);

    // The fixed width keeps the button from changing size when SetSending swaps its text. That
    // swap is also why the label gets no Localize, unlike the one of Cancel.
    m_sendButton =
        &Kit::TextButton("Send", footer, {Kit::ButtonStyle::Primary, Kit::ACTION_HEIGHT, MailIcon::Send, 280});
    m_sendButton->Clicked.Connect(this, &MailComposeView::OnSendClicked);
    MailKeyHint::Attach(*m_sendButton, "ctrl enter", "pad_y");
}

void MailComposeView::Open(const MailAddresses::Resident& recipient) {
    // Both start out equal. Afterwards OnSummaryChanged replaces only m_recipient, and the new
    // owner shows against the kept copy.
    m_recipient = m_addressedTo = recipient;
    m_signature->SetText(MailAddresses::OwnSignature());
    const auto draft = m_drafts.find(DraftKey());
    m_input->ShowText(draft == m_drafts.end() ? "" : draft->second);

    m_sending = false;
    m_refusal.reset();
    // Bottom 0 and top 1 mean that the whole height of the page is free, so docking eases in from
    // there and not from where an earlier letter left it.
    m_band = {0, 1};
    Relabel();
    UpdateCounter();
    m_page.StartRoutine(FocusInputCo());
}

void MailComposeView::OnSummaryChanged(int houseId) {
    if (houseId != m_addressedTo.HouseId) return;
    std::optional<MailAddresses::Resident> owner = MailAddresses::ResidentOf(houseId);
    // A house without an owner keeps its number and its last known address, so the row still has
    // an address to show.
    if (!owner) owner = MailAddresses::Resident{.HouseId = houseId, .Address = m_recipient.Address};
    m_recipient = std::move(*owner);
    if (m_refusal == MailResult::OwnerChanged) m_refusal.reset(); // the line below says more
    Relabel();
}

// The row names the person that the letter was begun for, also once they have moved out.
void MailComposeView::ShowRecipient() {
    m_toName->SetText(m_addressedTo.Name);
    m_toAddress->SetText(m_recipient.Address);
    m_toStatus->SetText(L(HasChangedHands() ? "mail.moved_out" : m_recipient.Online ? "mail.online" : "mail.away"));
}

// Twice, because the page stack clears the selection when it notices a page that has just opened.
Routine MailComposeView::FocusInputCo() {
    m_input->Focus();
    co_await NextFrame();
    m_input->Focus();
}

void MailComposeView::Relabel() {
    ShowRecipient();
    std::string hint;
    // A refusal goes before the notice about a new owner, since there is room for one hint only.
    if (m_refusal) {
        hint = MailTexts::DescribeRefusal(*m_refusal, m_addressedTo.Name);
    } else if (HasChangedHands()) {
        hint = m_recipient.IsMovedOut() ? MailTexts::DescribeRefusal(MailResult::NoRecipient)
                                        : L("mail.owner_changed", m_addressedTo.Name, m_recipient.Name);
    }
    m_composeHint->SetText(hint);
    m_composeHint->Object().SetActive(!hint.empty());
    // Passes the flag back unchanged to refresh the button, which also depends on whether the
    // house has changed hands.
    SetSending(m_sending);
}

Control* MailComposeView::DefaultSelection() const {
    return m_input.Get();
}

void MailComposeView::Update() {
    // A key is answered even while the button is off, so that the player hears why nothing was sent.
    if (WasAskedToSend()) m_sendButton->interactable ? m_sendButton->Submit() : OnSendClicked();
    // Gives up on an answer that does not come. The unscaled clock runs on even if the game's time
    // is slowed or stopped.
    if (m_sending && Clock::UnscaledTime() > m_sendTimeout) Refuse(MailResult::NoIdentity);
}

void MailComposeView::UpdateCounter() {
    // Counted in UTF-16 units, so a character outside the basic plane, such as most emoji, counts
    // as 2.
    const int length = Utf16Length(m_input->Text());
    m_counter->SetText(fmt::format("{} / {}", length, MAX_LETTER_LENGTH));
    const Color warning = length >= MAX_LETTER_LENGTH ? Colors::Danger : Colors::AccentText;
    m_counter->color = length < NEARLY_FULL ? Colors::Text : warning;
}

void MailComposeView::OnInputChanged(const std::string& typed) {
    std::string limited = LetterText::LimitLetterLines(typed);
    // Rewritten only if the limit on lines took something away. The counter and the draft read the
    // field again, so they have to come after this.
    if (limited != typed) m_input->ShowText(std::move(limited));
    UpdateCounter();
    SaveDraft();
    // Typing answers only the complaint about an empty letter; other refusals stay in view while
    // the player types.
    if (m_refusal != MailResult::Empty) return;
    m_refusal.reset();
    Relabel();
}

// After every change, so that no way of leaving the editor can lose it.
void MailComposeView::SaveDraft() {
    // Blank text removes the entry, so Open finds no draft and starts with an empty field.
    if (IsBlank(m_input->Text())) {
        m_drafts.erase(DraftKey());
    } else {
        m_drafts[DraftKey()] = m_input->Text();
    }
}

void MailComposeView::OnSendClicked() {
    // A second press while a letter is under way does nothing, nor does any press without a mail
    // client; neither shows a refusal.
    if (m_sending || !Mail()) return;
    const std::string body = LetterText::SanitizeLetter(m_input->Text());
    // Tests the same sanitized text that is sent, so a letter of which sanitizing leaves nothing
    // never goes out.
    if (body.empty()) return Refuse(MailResult::Empty);

    // Comes before the check for a new owner, because a house that stands empty can count as
    // changed hands too, and this reason is the more exact one.
    if (m_recipient.IsMovedOut()) return Refuse(MailResult::NoRecipient);
    if (HasChangedHands()) return Refuse(MailResult::OwnerChanged);

    // Always to the person it was begun for: the server refuses it if they have left the house meanwhile.
    Mail()->RequestSendLetter(m_addressedTo.HouseId, body, m_addressedTo.OwnerKeyHash);
    m_sendTimeout = Clock::UnscaledTime() + SEND_TIMEOUT;
    m_sending = true;
    m_refusal.reset();
    Relabel();
}

void MailComposeView::SetSending(bool sending) {
    m_sending = sending;
    m_sendButton->interactable = !sending && !HasChangedHands();
    m_sendButton->SetText(L(sending ? "mail.sending" : "mail.send"));
}

void MailComposeView::OnLetterResult(MailResult result, int houseId) {
    // Drops an answer that is no longer awaited, as after the timeout in Update, and one about
    // another house.
    if (!m_sending || houseId != m_recipient.HouseId) return;
    if (result != MailResult::Sent) return Refuse(result);

    SetSending(false);
    // Ends before the draft is erased, since a change reported on the way out would save it again.
    // The draft goes only on success, so a refused letter is kept.
    m_input->EndEditing();
    m_drafts.erase(DraftKey());
    UIMail::TellInChat(L("mail.sent_to", MailTexts::Plain(m_addressedTo.Name)));
    Audio::PlayOneShot("Mail/Send");
    m_page.PlaySendAway();
}

void MailComposeView::Refuse(MailResult reason) {
    // Cleared before Relabel, which hands it on to SetSending; otherwise the button would stay off
    // and go on saying that it sends.
    m_sending = false;
    m_refusal = reason;
    Relabel();
    Audio::PlayOneShot("UI/Denied");
}

void MailComposeView::LayoutPanel() {
    // UpdateMobileDock places the panel itself when it returns true, so the centred place is only
    // for the other case.
    const bool docked = MobileManager::IsMobilePlatform() && UpdateMobileDock();
    // At least 60 units of each axis stay free: a page of 1000 by 900 gives a panel of 940 by 840.
    if (!docked) Panel().Place(Align::Center, {}, glm::min(COMPOSE_SIZE, PageSize() - LEAST_MARGINS));

    // A tall keyboard leaves room for little but the text; a phone held upright keeps whom the letter is for.
    const bool cramped = docked && Panel().size.y < DOCKED_ROOMY_HEIGHT;
    for (auto* part : {&m_composeHeader->Object(), &m_toRow->Object()}) part->SetActive(!cramped);
    for (auto* part : {&m_yourLetterLabel->Object(), &m_signature->Object()}) part->SetActive(!docked);
    m_wellLayout->padding = Insets::All(docked ? 0 : Kit::WELL_PADDING);
    m_paperLayout->padding = docked ? DOCKED_PAPER_INSETS : PAPER_INSETS;
}

// The grace keeps the buttons under a finger that has just left the field to press one.
bool MailComposeView::UpdateMobileDock() {
    if (m_input->IsFocused()) m_lastTypingTime = Clock::UnscaledTime();
    // A field left at 10.0 seconds keeps the panel docked until 10.4.
    const bool keyboardExpected = Clock::UnscaledTime() - m_lastTypingTime < DOCK_GRACE;
    const MobileKeyboardBand::Band band = MobileKeyboardBand::Get(keyboardExpected);
    // Covers a share of the remaining way that fits the frame's length, so the speed looks alike
    // at any frame rate: about 26% per frame at 60 frames a second. It runs before the return
    // below, so the band also follows while nothing is docked.
    m_band += (Vec2(band.bottom, band.top) - m_band) * (1 - std::exp(-DOCK_FOLLOW_SPEED * Clock::UnscaledDeltaTime()));
    if (!keyboardExpected || m_band.x <= DOCK_THRESHOLD) return false;

    const Vec2 page = PageSize();
    // The band is in shares of the page's height, measured from the bottom: on a page of 1000
    // units, 0.45 to 1 gives 460 to 990, and so a panel 530 high.
    const float bottom = m_band.x * page.y + DOCK_MARGIN, top = m_band.y * page.y - DOCK_MARGIN;
    // The least height wins over the room there is, so in a very low band the panel reaches above
    // the band's top.
    const Vec2 size{std::min(page.x - DOCKED_SIDE_MARGINS, DOCKED_MAX_WIDTH),
                    std::max(top - bottom, DOCKED_MIN_HEIGHT)};
    Panel().Place(Align::Bottom, {0, bottom}, size);
    return true;
}

} // namespace pimlet
