/*
 * Chooses scoreboard colours from a palette whose fields Describe names to Fields: a caller passes
 * a tone, a value tint or a row kind and gets a colour back, and no choice changes the palette.
 * The near view's ranks and names and the far view's dots and bars have rules of their own, but
 * share the medal colours and one notion of a faded row. Tests run in order, so an early one
 * settles a row before the later ones see it.
 */
#include "minigames/scoreboard/board_colors.h"

#include "engine/content/fields.h"

namespace pimlet {
namespace {

constexpr Color FAR_BAR{0.82f, 0.85f, 0.95f, 0.75f};

bool IsFaded(BoardRowKind kind) {
    return kind == BoardRowKind::Racing || kind == BoardRowKind::Out;
}

} // namespace

void BoardColors::Describe(Fields& fields) {
    fields("accent", accent)("idle", idle)("preparing", preparing)("starting", starting)("live", live)("ended", ended);
    fields("card", card)("stateTintAmount", stateTintAmount)("stateTintDarken", stateTintDarken);
    fields("gold", gold)("silver", silver)("bronze", bronze)("rank", rank);
    fields("slotNumber", slotNumber)("dim", dim)("localPlayer", localPlayer);
}

Color BoardColors::OfTone(BoardTone tone) const {
    switch (tone) {
        case BoardTone::Preparing: return preparing;
        case BoardTone::Starting: return starting;
        case BoardTone::Live: return live;
        case BoardTone::Ended: return ended;
        default: return idle;
    }
}

Color BoardColors::TintedBackground(BoardTone tone) const {
    // The tone is made opaque before the blend, so its own alpha cannot thin the card. An amount
    // of 0 leaves the plain card.
    return Lerp(card, OfTone(tone).Brightened(stateTintDarken).WithAlpha(1), stateTintAmount);
}

Color BoardColors::OfValue(BoardValueTint tint) const {
    if (tint == BoardValueTint::Gold) return gold;
    return tint == BoardValueTint::Dim ? dim : Color::White();
}

Color BoardColors::OfRank(BoardRowKind kind, int number) const {
    if (kind == BoardRowKind::Ghost) return dim.WithAlpha(0.5f);
    if (kind == BoardRowKind::Racing) return dim;
    // Only Rank goes on to the medals: a Slot with number 1 gets slotNumber, not gold.
    if (kind != BoardRowKind::Rank) return slotNumber;
    switch (number) {
        case 1: return gold;
        case 2: return silver;
        case 3: return bronze;
        default: return rank;
    }
}

Color BoardColors::OfName(BoardRowKind kind, bool isLocal) const {
    if (kind == BoardRowKind::Ghost) return dim.WithAlpha(0.6f);
    if (IsFaded(kind)) return isLocal ? localPlayer.WithAlpha(0.6f) : dim;
    return isLocal ? localPlayer : Color::White();
}

Color BoardColors::OfFarDot(BoardRowKind kind, int number) const {
    switch (kind) {
        case BoardRowKind::Slot: return rank;
        case BoardRowKind::Ghost: return dim.WithAlpha(0.35f);
        // Goes through OfRank, so a medal has the same colour near and far.
        case BoardRowKind::Rank: return OfRank(kind, number);
        case BoardRowKind::Alive: return live;
        default: return dim.WithAlpha(0.6f);
    }
}

Color BoardColors::OfFarBar(BoardRowKind kind, bool isLocal) const {
    // Tested before the kind, so the local player's bar keeps its hue even when faded.
    if (isLocal) return localPlayer.WithAlpha(IsFaded(kind) ? 0.5f : 0.85f);
    if (kind == BoardRowKind::Ghost) return dim.WithAlpha(0.25f);
    return IsFaded(kind) ? dim.WithAlpha(0.45f) : FAR_BAR;
}

} // namespace pimlet
