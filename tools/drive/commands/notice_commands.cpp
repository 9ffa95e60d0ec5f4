// Opening the toasts and modal windows without the events behind them, to see how they look.

#include "core/connection/disconnect_reason.h"
#include "drive/session.h"
#include "engine/base/enum_names.h"
#include "ui/ui_manager.h"

namespace pimlet::drive {
namespace {

// Opens toasts and popups on demand with made-up contents, so that their looks can be checked. The
// first word picks the kind, and a word that is no known kind is read as a disconnect reason.
// ValueNamed() turns words into enum values and throws Failure for a name the enum lacks, which
// also catches a misspelt kind.
template <class E>
E ValueNamed(const std::string& name) {
    const auto value = ParseEnum<E>(name);
    if (!value) throw Failure("'{}' is none of the choices", name);
    return *value;
}

void OpenNotice(Session& session, Arguments& arguments) {
    // Tested before Instance() is dereferenced, so a scene without an interface gives a readable
    // failure.
    if (!UIManager::IsInstanced()) throw Failure("there is no interface");
    UIManager& ui = *UIManager::Instance();
    if (arguments.Take("achievement")) {
        // Title and description are one word each to the parser, so texts with spaces need quotes.
        ToastText text{.title = arguments.Word()};
        text.description = arguments.Word();
        // The callback captures the text by value because the interface may call it after this
        // function has returned.
        ui.OpenAchievementNotification([text] { return text; }, Rank::SILVER);
    } else if (arguments.Take("rank")) {
        const ProgressManager::RankData& row = ProgressManager::Instance()->RowOf(ValueNamed<Rank>(arguments.Word()));
        // The rank's own threshold is passed as the points, as if the player had just reached it.
        ui.OpenRankUpNotification(row, row.PointsRequired);
    } else if (arguments.Take("newcomer")) {
        ui.OpenNewPlayerNotification(arguments.Word());
    } else if (arguments.Take("update")) {
        ui.OpenUpdateAvailablePopup(arguments.Word());
    } else {
        // Read on its own line because the order of evaluating call arguments is open in C++, and
        // the detail must come second. The detail may be left out and is then empty.
        const auto reason = ValueNamed<DisconnectReason>(arguments.Word());
        ui.OpenDisconnectedPopup(reason, arguments.Word(""));
    }
    session.Step();
}

const Command NOTICE("notice", "KIND ...",
                     "opens: achievement TITLE TEXT, rank RANK, newcomer NAME, update VERSION, or REASON [DETAIL]",
                     &OpenNotice);

} // namespace
} // namespace pimlet::drive
