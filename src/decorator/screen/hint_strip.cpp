/*
 * Chooses the one line of text shown below the top bar. A message from ShowMessage wins until its
 * time is up; otherwise the reason a held piece is blocked is joined with the standing hint for
 * the current input. When both are empty the strip is hidden.
 */
#include "decorator/screen/hint_strip.h"

#include "core/localization/l10n.h"
#include "decorator/screen/screen_parts.h"

namespace pimlet {
namespace {

constexpr double HINT_MESSAGE_DURATION = 4;
constexpr double BLOCK_MESSAGE_DELAY = 0.25;
constexpr Insets PADDING{18, 18, 4, 4};

// The separator appears only between two texts. If either is empty, the plain sum is the other
// one, or nothing.
std::string Joined(const std::string& first, const std::string& second) {
    return first.empty() || second.empty() ? first + second : first + std::string(TEXT_SEPARATOR) + second;
}

std::string Explain(Blockage blockage, const EditedRoom& room) {
    switch (blockage.reason) {
        case BlockReason::Doorway: return EditorText("doorway");
        case BlockReason::Outside: return EditorText("blocked_outside");
        case BlockReason::Wall: return EditorText("blocked_wall");
        case BlockReason::NoWall: return EditorText("blocked_no_wall");
        case BlockReason::Piece: {
            // The index may find no piece, and then a question mark stands in for the name.
            const auto piece = room.Piece(blockage.pieceIndex);
            return L10n::Format(L10n::UI, "housing.decorate.blocked_piece",
                                piece ? piece->kind->data->DisplayName() : "?");
        }
        case BlockReason::None: break;
    }
    return {};
}

} // namespace

HintStrip::HintStrip(SceneObject& root, const RoomEditor& editor, const PosterResizer& resizer)
    : m_editor(editor), m_resizer(resizer) {
    m_strip = &CreateStrip(root, "Hint", Align::Top, {0, -BELOW_TOP_BAR}, DecoratorColors::HintStripColor, PADDING);
    m_hint = &CreateLine(m_strip->Object(), "Text", 22, Align::Center);
    AddDarkRim(*m_hint);
}

// A new message replaces the current one and starts its four seconds afresh, in unscaled time, so
// slowing or pausing the game does not stretch it.
void HintStrip::ShowMessage(std::string message) {
    m_message = std::move(message);
    m_hintUntil = Clock::UnscaledTime() + HINT_MESSAGE_DURATION;
}

void HintStrip::Update(PointerKind pointer, bool coached) {
    // Runs even while a message covers the result, so the delay on a blocked reason keeps counting
    // underneath.
    const std::string blocked = UpdateBlockedMessage();
    Show(Clock::UnscaledTime() < m_hintUntil ? m_message : Joined(blocked, StandingHint(pointer, coached)));
}

std::string HintStrip::StandingHint(PointerKind pointer, bool coached) const {
    // The mouse gets only the first hint, until the player is coached or holds a piece. Touch and
    // gamepad always get a hint.
    if (pointer == PointerKind::Mouse) return coached || m_editor.Held() ? "" : EditorText("hint_first");
    if (!m_editor.Held()) return EditorText("hint");
    if (pointer == PointerKind::Touch) return EditorText("hint_held_touch");
    return Joined(EditorText("hint_held_pad"), m_resizer.IsHeldResizable() ? EditorText("hint_size_pad") : "");
}

// A reason that only flickers past is never shown.
std::string HintStrip::UpdateBlockedMessage() {
    const Blockage blockage = m_editor.Held() ? m_editor.Held()->blockage : Blockage{};
    // Any change of reason or piece restarts the delay: blocked at 10.0 s shows from 10.25, but a
    // different piece at 10.1 moves that to 10.35. Once unblocked, the text is empty at once.
    if (blockage != std::exchange(m_blockage, blockage)) m_blockSince = Clock::UnscaledTime();
    return Clock::UnscaledTime() - m_blockSince < BLOCK_MESSAGE_DELAY ? "" : Explain(blockage, m_editor.Room());
}

void HintStrip::Show(std::string text) {
    // Emptiness is tested before the text is moved away on the next line.
    m_strip->Object().SetActive(!text.empty());
    m_hint->SetText(std::move(text));

    // A reason and the gamepad's buttons together can be longer than the screen.
    const float room = Canvas::OverlaySize().x - 2 * BAR_MARGIN;
    // Shrinks the strip to fit but never enlarges it. The padding adds 36, so a text 1214 wide in
    // a room of 1000 gives 1000 / 1250 = 0.8.
    m_strip->Object().SetLocalScale(Vec3{std::min(room / (m_hint->PreferredSize().x + PADDING.Total().x), 1.0f)});
}

} // namespace pimlet
