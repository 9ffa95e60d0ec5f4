/*
 * Builds the widgets of a row once, in the constructor, and from then on only changes their texts,
 * colours and visibility, so a row can stand for one letter after another. Fill sets what depends
 * on the letter. Selection and arrival each have an outline of their own that Fill leaves alone,
 * so a selection that moves needs its own call of Highlight.
 */
#include "mail/ui/inbox/mail_letter_row.h"

#include "engine/base/text.h"
#include "engine/canvas/canvas_tweens.h"
#include "engine/canvas/text/bidi.h"
#include "mail/letter_text.h"
#include "mail/ui/mail_texts.h"

namespace pimlet {
namespace {

using namespace MailColors;
using Kit = MailUiKit;
using MailTexts::L;
using enum MailUiKit::Face;

constexpr MailButtonColors ROW{Faint, WhiteTint(0.09f), WhiteTint(0.13f)};
constexpr MailButtonColors ROW_SELECTED{AccentTint(0.14f), AccentTint(0.19f), AccentTint(0.24f)};
constexpr Color OUTLINE_COLOR = AccentTint(0.9f);
constexpr Color READ_TEXT{0.5f, 0.88f, 0.65f, 1};
constexpr Color READ_CHIP{0.36f, 0.83f, 0.54f, 0.14f};
constexpr float ARRIVAL_FADE = 0.3f, ARRIVAL_FLASH = 1.2f;
constexpr float LINE_HEIGHT = 36;
constexpr int PREVIEW_LENGTH = 160; // more than a row can show, and much less than there may be to set

Widget& AddLine(std::string name, const Component& row) {
    Widget& line = Kit::Node(std::move(name), row);
    Kit::Size(line, Widget::UNSET, LINE_HEIGHT);
    Kit::Row(line, 10);
    return line;
}

} // namespace

MailLetterRow::MailLetterRow(const Component& list) {
    Image& box = Kit::Box("Letter", list, Faint, Kit::ROW_RADIUS);
    // Two lines of 36 and the gap of 6 take 78 of this height, which leaves 36 for the padding.
    Kit::Size(box, Widget::UNSET, 114);
    Kit::Column(box, 6, {21, 21, 15, 15}).align = Align::Left;
    m_root = &Kit::AddButton(box, ROW, {.hoverScale = 1, .pressedScale = 0.985f, .hoverSound = false});
    m_group = &box.Object().Add<CanvasGroup>();
    // Two outlines, so that the flash can fade out while the selection stays lit.
    m_selection = &Kit::Outline(box, OUTLINE_COLOR, Kit::ROW_RADIUS, 3);
    m_flash = &Kit::Outline(box, AccentTint(0), Kit::ROW_RADIUS, 3);

    const Widget& top = AddLine("Top", box);
    m_dot = &Kit::Dot(top, Unread, 13);
    m_toLabel = &Kit::Caption("To", top, {19.5f, TextMuted, Bold});
    Kit::Localize(*m_toLabel, "mail.to_prefix");
    m_name = &Kit::Line("Name", top, {24, Color::White(), Bold});
    Kit::FillWidth(*m_name);
    m_when = &Kit::Caption("When", top, {19.5f, TextMuted, Regular, Align::Right});
    Kit::OnBaseline(LINE_HEIGHT, {m_toLabel.Get(), m_name.Get(), m_when.Get()});

    const Widget& bottom = AddLine("Bottom", box);
    m_preview = &Kit::Line("Preview", bottom, {21, Text});
    Kit::FillWidth(*m_preview);
    m_status = &Kit::Box("Status", bottom, READ_CHIP, 13);
    Kit::Row(*m_status, 0, {13, 13, 3, 3});
    m_statusText = &Kit::Caption("Text", *m_status, {18, READ_TEXT, Bold});
}

void MailLetterRow::Fill(const ListedLetter& letter) {
    // A sent letter is never new: its read flag goes into the chip instead. One not yet read thus
    // gets a bold white name, but no dot and a muted preview.
    const bool isNew = !letter.sent && !letter.read;
    m_dot->Object().SetActive(isNew);
    m_toLabel->Object().SetActive(letter.sent);

    m_name->SetText(IsolateDirection(letter.name)); // every name starts at the left, whichever way it runs
    m_name->style.bold = isNew || letter.sent;
    m_name->color = m_name->style.bold ? Color::White() : TextSecondary;
    m_when->SetText(MailTexts::FormatWhen(letter.sentAt));
    // Cut first, so that a long body is not put on one line in full.
    m_preview->SetText(LetterText::OnOneLine(TruncateUtf16(letter.body, PREVIEW_LENGTH)));
    m_preview->color = isNew ? Text : TextMuted;

    m_status->Object().SetActive(letter.sent);
    m_status->color = letter.read ? READ_CHIP : WhiteTint(0.07f);
    m_statusText->SetText(L(letter.read ? "mail.read" : "mail.not_read"));
    m_statusText->color = letter.read ? READ_TEXT : TextSecondary;
}

void MailLetterRow::Highlight(bool selected) {
    m_root->Object().Get<MailButtonFeedback>()->SetColors(selected ? ROW_SELECTED : ROW);
    m_selection->SetEnabled(selected);
}

void MailLetterRow::PlayArrival() {
    // A row may be asked to arrive again during its last arrival, and the old fade would go on
    // changing the same alpha.
    Tween::KillAll(m_group.Get());
    m_group->alpha = 0;
    CanvasTween::Fade(*m_group, 1, ARRIVAL_FADE).Unscaled();

    Tween::KillAll(m_flash.Get());
    m_flash->color = Accent;
    // InQuad fades slowly at first: halfway, after 0.6, a quarter of the fade is done and the
    // outline is still at 0.75.
    CanvasTween::Fade(*m_flash, 0, ARRIVAL_FLASH).With(Ease::InQuad).Unscaled();
}

} // namespace pimlet
