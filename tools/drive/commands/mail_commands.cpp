// Filling an offline game with neighbours and their letters, and using the mail calls without the page.

#include "drive/session.h"
#include "housing/house_owner_key.h"
#include "housing/housing_manager.h"
#include "mail/client/mail_addresses.h"
#include "mail/letter_text.h"
#include "mail/mail_service.h"
#include "mail/ui/ui_mail.h"

namespace pimlet::drive {
namespace {

// Lets a drive script give houses made-up owners, post letters in their names, call the mail
// server's entry points directly and read back what this client holds. Service() and
// ServersHousing() are the two gates: the first needs a mail service, the second also needs
// housing to run as the server, and both throw Failure otherwise. A neighbour is nothing but a
// name whose hash serves as owner key, so pen-pal and letter agree on who somebody is when given
// the same name. Commands that change something end with a step of the session, so that the next
// command sees the result.
MailService& Service() {
    if (!MailService::Instance()) throw Failure("there is no mail service");
    return *MailService::Instance();
}

HousingManager& ServersHousing() {
    if (!Service().Housing().IsServer()) throw Failure("this takes a server or an offline game");
    return Service().Housing();
}

void SettlePenPal(Session& session, Arguments& arguments) {
    // A house without a record gets one here, and one that has an owner already is taken over by
    // the new name. The reference matters: the assignments below write into the stored record, not
    // into a copy.
    HouseRecord& record = ServersHousing().Records().GetOrCreateRecord(arguments.Integer());
    record.OwnerName = arguments.Word();
    // The key comes from the name itself, just as in PostLetter, so letters posted under this name
    // carry the same hash as the house.
    record.OwnerKeyHash = HouseOwnerKey::ComputeHash(record.OwnerName);
    record.OwnerLastSeen = HouseStore::Now();
    // Publishing comes last because the summary is made from the record, which must already hold
    // the new name, key and time.
    ServersHousing().PublishSummary(record);
    session.Step();
}

void PostLetter(Session& session, Arguments& arguments) {
    // Called for its check alone. On a pure client it throws before any argument is read.
    ServersHousing();
    const std::string name = arguments.Word();
    const int houseId = arguments.Integer();
    const MailSender sender{.ownerKeyHash = HouseOwnerKey::ComputeHash(name), .name = name};
    const MailResult result = Service().Server().Post(sender, -1, houseId, arguments.Rest());
    // The number is the value of the MailResult, to be looked up in that enum.
    if (result != MailResult::Sent) throw Failure("the letter was refused ({})", static_cast<int>(result));
    session.Step();
}

void Call(Session& session, Arguments& arguments) {
    const MailServer& server = Service().Server();
    // Take() uses up the keyword only when it matches, so the branches can be tried in turn and
    // the next read gets what follows the keyword. Unlike PostLetter, nothing checks here that
    // housing runs as the server.
    if (arguments.Take("read")) {
        server.RpcServer_MarkLetterRead(arguments.Integer());
    } else if (arguments.Take("delete")) {
        server.RpcServer_DeleteLetter(arguments.Integer());
    } else if (arguments.Take("remove")) {
        server.RpcServer_RemoveSentLetter(arguments.Integer());
    } else if (arguments.Take("send")) {
        // The house is read in a statement of its own because C++ leaves the order of evaluating
        // call arguments open: inside the call below, Rest() could run first and swallow the
        // number.
        const int houseId = arguments.Integer();
        server.RpcServer_SendLetter(houseId, arguments.Rest(), {}); // naming no owner, as older games do
    } else {
        throw Failure("there is no such call");
    }
    session.Step();
}

void PrintMailbox(Session& session, Arguments& arguments) {
    // Received letters and sent copies are different types that share Id, Read and Body, hence the
    // generic parameter. The name is passed separately because one calls it FromName and the other
    // ToName. A row looks like "#7 Ada unread: Hello".
    const auto print = [&](const auto& letter, const std::string& name) {
        session.Print("#{} {} {}: {}", letter.Id, name, letter.Read ? "read" : "unread",
                      LetterText::OnOneLine(letter.Body));
    };
    if (arguments.Take("sent")) {
        for (const MailSentLetter& copy : Service().Client().SentLetters()) print(copy, copy.ToName);
    } else {
        for (const MailLetter& letter : Service().Client().Letters()) print(letter, letter.FromName);
    }
}

void OpenMail(Session& session, Arguments& arguments) {
    arguments.Empty() ? UIMail::OpenInbox() : UIMail::OpenCompose(arguments.Integer());
    session.Step();
}

void PrintAddress(Session& session, Arguments& arguments) {
    session.Print("{}", MailAddresses::GetPlaceName(arguments.Integer()));
}

const Command PEN_PAL("pen-pal", "HOUSE NAME", "moves a made-up neighbour into a house", &SettlePenPal);
const Command LETTER("letter", "NAME HOUSE TEXT", "posts a letter from a made-up neighbour to a house", &PostLetter);
const Command MAIL_CALL("mail-call", "send HOUSE TEXT | read|delete|remove ID",
                        "makes a mail call unchecked, as a hostile or older client might", &Call);
const Command MAILBOX("mailbox", "[sent]", "prints this client's letters, or its copies", &PrintMailbox);
const Command MAIL_ADDRESS("mail-address", "HOUSE", "prints the place that letters name for a house", &PrintAddress);
const Command OPEN_MAIL("open-mail", "[HOUSE]", "opens the inbox, or the editor for a house", &OpenMail);

} // namespace
} // namespace pimlet::drive
