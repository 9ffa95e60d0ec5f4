/*
 * Two commands that list or delete the letters to the owner of a house. Both start with
 * ReadHouseId, which replies with the reason itself when it refuses, so the command just returns.
 * They then ask the MailServer, where an empty optional means that the house has no owner, as
 * opposed to an owner without letters.
 */
#include "mail/server/mail_commands.h"

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/canvas/text/rich_text.h"
#include "housing/house_owner_key.h"
#include "housing/housing_manager.h"
#include "housing/server/house_commands.h"
#include "mail/letter_text.h"
#include "mail/mail_service.h"

namespace pimlet {
namespace {

// In UTF-16 units, the measure that both the cut and the test for the dots use.
constexpr int EXCERPT_LENGTH = 80;

// Replies with the reason when it gives nothing: also while houses are frozen or mail is off, when every mailbox
// would read as empty.
std::optional<int> ReadHouseId(const CommandCall& call, std::string_view command) {
    HousingManager* housing = HouseCommands::RequireHousing(call);
    const auto houseId = housing ? HouseCommands::RequireHouseId(call, command) : std::nullopt;
    // A house id exists only if housing was found, so testing it first also guards the dereference
    // of housing.
    if (!houseId || HouseCommands::RefuseWhileFrozen(call, *housing)) return std::nullopt;
    if (MailService::Instance()->Server().IsMailOff()) {
        call.Reply("ERROR: Mail is off ({}{} couldn't be read).", MailFile::MAIL_SAVE_FILE, KeyValueFile::EXTENSION);
        return std::nullopt;
    }
    return houseId;
}

void ReplyNoOwner(const CommandCall& call, int houseId) {
    call.Reply("House #{} doesn't exist or has no owner.", houseId);
}

// Breaks become spaces before the cut, so each letter takes one line of the report. A body of 80
// units is shown whole; one of 81 is cut and gets the dots.
std::string Describe(const SavedLetter& letter) {
    const std::string body = LetterText::OnOneLine(letter.Body);
    return fmt::format("#{} {} UTC from {} (key {}){}: {}{}", letter.Id, letter.SentAt, letter.FromName,
                       HouseOwnerKey::Describe(letter.From), letter.Read ? " [read]" : "",
                       TruncateUtf16(body, EXCERPT_LENGTH), Utf16Length(body) > EXCERPT_LENGTH ? "..." : "");
}

} // namespace

void CmdMails(const CommandCall& call) {
    const std::optional<int> houseId = ReadHouseId(call, "mails");
    if (!houseId) return;
    const auto mailbox = MailService::Instance()->Server().GetLettersTo_Server(*houseId);
    if (!mailbox) return ReplyNoOwner(call, *houseId);
    const auto& [owner, letters] = *mailbox;
    if (letters.empty()) return call.Reply("No letters to {} (house #{}).", owner, *houseId);

    std::string report = fmt::format("{} letter(s) to {} (house #{}):", letters.size(), owner, *houseId);
    for (const SavedLetter& letter : letters) report += '\n' + Describe(letter);
    // The report is finished text and may contain braces from a letter, so it doesn't go through
    // the formatting Reply. For a requester it is made literal, so that markup typed into a letter
    // shows as plain characters.
    call.reply(call.requester ? RichText::Literal(report) : report);
}

void CmdMailClear(const CommandCall& call) {
    const std::optional<int> houseId = ReadHouseId(call, "mailclear");
    if (!houseId) return;
    const std::optional<int> removed = MailService::Instance()->Server().ClearLettersTo_Server(*houseId);
    // Zero removed letters is still a success and is reported as such; only the empty optional
    // means that there is no owner.
    if (!removed) return ReplyNoOwner(call, *houseId);
    call.Reply("OK: {} letter(s) to the owner of house #{} deleted.", *removed, *houseId);
    Log::Info("[CMD] {} letter(s) to the owner of house #{} deleted", *removed, *houseId);
}

} // namespace pimlet
