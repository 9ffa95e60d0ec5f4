// The palette of the mail interface.
#pragma once

#include "engine/base/color.h"

namespace pimlet::MailColors {

constexpr Color WhiteTint(float alpha) {
    return Color::White().WithAlpha(alpha);
}

// Surfaces
inline constexpr Color MenuScrim{0, 0, 0, 0.5f};
inline constexpr Color Ink{0.078f, 0.094f, 0.114f, 0.97f};
inline constexpr Color Panel = Color::FromRgb(0x2C323E);
inline constexpr Color Well = Color::FromRgb(0x1B1F28);
inline constexpr Color Faint = WhiteTint(0.05f);

// On those surfaces
inline constexpr Color Text = Color::FromRgb(0xE8ECF1);
// Text, this and TextMuted run from brightest to dimmest. In the list, a received letter's name
// drops to this once it is read.
inline constexpr Color TextSecondary = Color::FromRgb(0xC9CED6);
inline constexpr Color TextMuted = Color::FromRgb(0x9AA3AF);
inline constexpr Color Gold = Color::FromRgb(0xFFC940);
inline constexpr Color Unread = Color::FromRgb(0xF2425C);
inline constexpr Color Danger = Color::FromRgb(0xFFA8A0);

// Letters
inline constexpr Color Paper = Color::FromRgb(0xF4ECDD);
// The paper is light, so its texts are dark, the reverse of the ones above.
inline constexpr Color PaperInk = Color::FromRgb(0x2B2622);
inline constexpr Color PaperMuted = Color::FromRgb(0x6B6157);
inline constexpr Color PaperAddress = Color::FromRgb(0x7A5A12);

// Buttons
inline constexpr Color Accent = Color::FromRgb(0xDB7333);
// Hovering lightens the accent and pressing darkens it: its red goes from 219 to 232 and to 184.
inline constexpr Color AccentHover = Color::FromRgb(0xE8894D);
inline constexpr Color AccentPressed = Color::FromRgb(0xB85F2A);
inline constexpr Color AccentText = Color::FromRgb(0xF4A673);
inline constexpr Color OnAccent = Color::White();
inline constexpr Color DarkButton{0.059f, 0.059f, 0.09f, 0.65f};
// Only the opacity differs from DarkButton: on hover, more of what lies behind shows through than
// at the resting 0.65.
inline constexpr Color DarkButtonHover = DarkButton.WithAlpha(0.45f);
inline constexpr Color DarkButtonPressed = DarkButton.WithAlpha(0.85f);

// Shades made here follow a change of Accent, such as those of a selected row.
constexpr Color AccentTint(float alpha) {
    return Accent.WithAlpha(alpha);
}

} // namespace pimlet::MailColors
