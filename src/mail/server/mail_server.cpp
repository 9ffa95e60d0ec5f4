/*
 * Takes the mail requests of clients, turns connections and house ids into owner keys, and passes
 * the work to the post office. What the office changes comes back in two ways: its Changed signal
 * marks the file for saving, and its set of trimmed owners tells whose lists must be sent again.
 * Start has to run before Update, since it loads the mail that Update ages and saves. Messages go
 * to the connections whose game version knows mail.
 */
#include "mail/server/mail_server.h"

#include "avatar/networked_pimlet.h"
#include "core/progress_manager.h"
#include "housing/house_owner_key.h"
#include "housing/housing_manager.h"
#include "mail/letter_text.h"
#include "mail/mail_service.h"

namespace pimlet {
namespace {

bool ClientKnowsMail(const Connection& connection) {
    return HousingManager::IsClientAtLeast(connection, MailServer::MAIL_MIN_VERSION);
}

} // namespace

// The remote calls are declared before m_housing and so are built before it, which is why they
// take the housing from the service and not from the member.
MailServer::MailServer(MailService& service)
    : RpcServer_SendLetter(&service.Housing(), 3, From::AnyClient, this, &MailServer::OnSendLetter),
      RpcServer_MarkLetterRead(&service.Housing(), 4, From::AnyClient, this, &MailServer::OnMarkLetterRead),
      RpcServer_DeleteLetter(&service.Housing(), 5, From::AnyClient, this, &MailServer::OnDeleteLetter),
      RpcServer_RemoveSentLetter(&service.Housing(), 9, From::AnyClient, this, &MailServer::OnRemoveSentLetter),
      m_service(service),
      m_housing(service.Housing()) {
    m_office.Changed.Connect(this, [this] { m_file.MarkMailDirty(); });
}

void MailServer::Start() {
    m_lastLetterTime.clear();
    // The mail must be open before old letters are removed, or the check would run on an empty
    // office and the next one would be ten minutes away.
    m_office.Open(m_file.LoadLetters());
    RemoveOldLetters();
}

void MailServer::Update() {
    if (Clock::UnscaledTime() >= m_nextMailCheck) RemoveOldLetters();
    m_file.SaveIfDue(m_office.Mail());
}

void MailServer::RemoveOldLetters() {
    m_office.RemoveOldLetters(Clock::UtcNow());
    // Counted from this check: one made at 1000 s puts the next at 1600 s.
    m_nextMailCheck = Clock::UnscaledTime() + RETENTION_INTERVAL;
    ResendTrimmed();
}

// The rules take letters away without a word, but a game that still shows them would let them be read and deleted.
void MailServer::ResendTrimmed() {
    // Taking the set empties it, so each trimming is sent once. Owners who are offline have no
    // listeners and are skipped.
    for (const uint64_t owner : m_office.TakeTrimmed()) {
        for (const Connection* connection : Listeners(owner)) SendEverything(*connection, owner);
    }
}

void MailServer::SendEverything(const Connection& connection, uint64_t ownerKeyHash) {
    if (!ClientKnowsMail(connection)) return;
    // The flag goes along so that the game can tell an empty mailbox from mail that is off.
    m_service.Client().RpcClient_Mailbox(connection, GetClientLetters(ownerKeyHash), {m_file.IsMailOff()});
    m_service.Client().RpcClient_SentBox(connection, GetClientSent(ownerKeyHash));
}

// House ids and names are looked up when a list is sent, so lists already on screen go stale when
// a house changes hands. The set makes sure that somebody who wrote with both owners is told once.
void MailServer::OnHouseChangedHands(uint64_t formerOwner, uint64_t newOwner) {
    std::set<uint64_t> told;
    for (const uint64_t person : {formerOwner, newOwner}) {
        if (person != HouseOwnerKey::NO_OWNER) told.merge(m_office.CorrespondentsOf(person));
    }
    for (const uint64_t owner : told) {
        for (const Connection* connection : Listeners(owner)) SendEverything(*connection, owner);
    }
}

void MailServer::OnSendLetter(Connection& sender, int32_t houseId, const std::string& body,
                              Trailing<uint64_t> expectedOwner) {
    const MailResult result = TrySendLetter(sender, houseId, body, expectedOwner.value);
    if (ClientKnowsMail(sender)) m_service.Client().RpcClient_LetterResult(sender, result, houseId);
}

MailResult MailServer::TrySendLetter(const Connection& connection, int houseId, std::string_view text,
                                     std::optional<uint64_t> expectedOwner) {
    if (m_file.IsMailOff()) return MailResult::Unavailable;
    // Comes before the checks of identity and rank, so an attempt refused by those still uses up
    // the turn.
    if (IsTooFast(connection)) return MailResult::TooFast;

    const uint64_t key = KeyOf(connection);
    const NetworkedPimlet* pimlet = HousingManager::TryGetPlayer(connection);
    if (key == HouseOwnerKey::NO_OWNER || !pimlet) return MailResult::NoIdentity;
    const ProgressManager* ranks = ProgressManager::Instance();
    // Without a ProgressManager no rank can be shown, and the letter is refused as if the rank
    // were too low.
    if (!ranks || ranks->GetRank(pimlet->AchievementPoints()) < m_housing.MinimumRank()) return MailResult::RankTooLow;

    return Post({key, pimlet->LeaderboardId(), pimlet->UserName()}, connection.ClientId(), houseId, text,
                expectedOwner);
}

// An attempt that passes uses up the turn, even if it is refused for another reason.
bool MailServer::IsTooFast(const Connection& connection) {
    const double now = Clock::UnscaledTime();
    // A first attempt is entered with the present time and passes. With later tries at 12 s and 15
    // s after one at 10 s, the first is refused and does not move the time, so the second passes.
    const auto [last, isFirst] = m_lastLetterTime.try_emplace(connection.ClientId(), now);
    if (!isFirst && now - last->second < LETTER_COOLDOWN) return true;
    last->second = now;
    return false;
}

// Checks the text and the recipient, then lets the office decide. Cooldown, rank and whether mail
// is on belong to TrySendLetter, so another caller has to settle those itself.
MailResult MailServer::Post(const MailSender& sender, int clientId, int houseId, std::string_view text,
                            std::optional<uint64_t> expectedOwner) {
    const std::string body = LetterText::SanitizeLetter(text);
    // Tested after cleaning, so a text of which nothing remains counts as empty.
    if (body.empty()) return MailResult::Empty;
    const std::optional<MailRecipient> recipient = OwnerOf(houseId);
    if (!recipient) return MailResult::NoRecipient;
    // What was written for one owner is not for the next.
    if (expectedOwner && *expectedOwner != recipient->ownerKeyHash) return MailResult::OwnerChanged;
    const MailResult result = m_office.Accept(sender, *recipient, body, Clock::UtcNow());
    if (result != MailResult::Sent) return result;

    // Accept has just put both at the end of their lists, and nothing may change the office
    // between that call and these two reads.
    const MailLetter letter = ToClientLetter(m_office.Mail().letters.back());
    const MailSentLetter copy = ToClientSent(m_office.Mail().sent.back());
    Log::Info("[Mail] #{} {}({}, key {}) -> house #{} {} (key {}): {}", letter.Id, sender.name, clientId,
              HouseOwnerKey::Describe(sender.ownerKeyHash), houseId, recipient->name,
              HouseOwnerKey::Describe(recipient->ownerKeyHash), LetterText::OnOneLine(body));
    MailClient& client = m_service.Client();
    for (const Connection* to : Listeners(recipient->ownerKeyHash)) client.RpcClient_Letter(*to, letter);
    for (const Connection* from : Listeners(sender.ownerKeyHash)) client.RpcClient_SentLetter(*from, copy);
    // Making room may have dropped an older letter or copy. Those owners get their full lists
    // after the single messages above, and the lists already contain the new letter.
    ResendTrimmed();
    return result;
}

void MailServer::OnMarkLetterRead(Connection& reader, int32_t letterId) {
    const std::optional<uint64_t> sender = m_office.MarkRead(KeyOf(reader), letterId, Clock::UtcNow());
    // Nothing came back, so no copy turned to read: the letter was not this reader's, was read
    // before, or its copy is gone or already marked.
    if (!sender) return;
    for (const Connection* from : Listeners(*sender)) m_service.Client().RpcClient_SentRead(*from, letterId);
}

std::optional<MailServer::OwnersLetters> MailServer::GetLettersTo_Server(int houseId) const {
    const auto owner = m_housing.RequireServer() ? OwnerOf(houseId) : std::nullopt;
    if (!owner) return std::nullopt;
    return OwnersLetters{owner->name, m_office.LettersTo(owner->ownerKeyHash)};
}

// Tells two cases apart: nothing for a house without an owner, and 0 when the owner had no letters
// or this is not the server.
std::optional<int> MailServer::ClearLettersTo_Server(int houseId) {
    if (!m_housing.RequireServer()) return 0;
    const auto owner = OwnerOf(houseId);
    if (!owner) return std::nullopt;
    const int removed = m_office.ClearLettersTo(owner->ownerKeyHash);
    if (removed == 0) return 0;
    // Clearing does not enter the owner among the trimmed, so the empty mailbox is sent from here.
    // The senders keep their copies.
    for (const Connection* to : Listeners(owner->ownerKeyHash)) m_service.Client().RpcClient_Mailbox(*to, {}, {false});
    return removed;
}

uint64_t MailServer::KeyOf(const Connection& connection) const {
    return m_housing.Ownership().GetOwnerKeyHash(connection);
}

std::optional<MailRecipient> MailServer::OwnerOf(int houseId) const {
    const HouseRecord* record = m_housing.Records().TryGetRecord(houseId);
    if (!record || record->IsFree()) return std::nullopt;
    return MailRecipient{record->OwnerKeyHash, record->OwnerName};
}

std::vector<Connection*> MailServer::Listeners(uint64_t ownerKeyHash) const {
    std::vector<Connection*> connections = m_housing.Ownership().ConnectionsOf(ownerKeyHash);
    // Older games are dropped here, so the loops that send to listeners need no version check of
    // their own.
    std::erase_if(connections, [](const Connection* connection) { return !ClientKnowsMail(*connection); });
    return connections;
}

// The name is the one saved with the letter, while the house is the one the writer owns now, or
// NO_HOUSE after giving it up.
MailLetter MailServer::ToClientLetter(const SavedLetter& letter) const {
    const HouseRecord* home = m_housing.Records().TryGetRecordOwnedBy(letter.From);
    return {letter.Id, letter.FromName, home ? home->HouseId : NO_HOUSE, letter.SentAt, letter.Body, letter.Read};
}

MailSentLetter MailServer::ToClientSent(const SentCopy& copy) const {
    const HouseRecord* home = m_housing.Records().TryGetRecordOwnedBy(copy.To);
    // Unlike a received letter, a copy shows the recipient's present name if they own a house with
    // a name on record, and else the name kept at sending.
    const std::string& name = home && !home->OwnerName.empty() ? home->OwnerName : copy.ToName;
    return {copy.Id, name, home ? home->HouseId : NO_HOUSE, copy.SentAt, copy.Body, copy.Read};
}

std::vector<MailLetter> MailServer::GetClientLetters(uint64_t ownerKeyHash) const {
    std::vector<MailLetter> letters;
    for (const SavedLetter& letter : m_office.LettersTo(ownerKeyHash)) letters.push_back(ToClientLetter(letter));
    return letters;
}

std::vector<MailSentLetter> MailServer::GetClientSent(uint64_t ownerKeyHash) const {
    std::vector<MailSentLetter> copies;
    // CopiesFrom gives the newest first, whereas the letters above keep their stored order.
    for (const SentCopy& copy : m_office.CopiesFrom(ownerKeyHash)) copies.push_back(ToClientSent(copy));
    return copies;
}

} // namespace pimlet
