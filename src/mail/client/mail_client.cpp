/*
 * Keeps the received letters and the sent copies in step with the server. Calls from the server
 * replace a whole list, add one entry or mark a sent copy as read. The player's own actions change
 * the list at once, note the id in a set and then tell the server. Those sets are applied again to
 * every full list that arrives, and MailChanged follows once a list has changed.
 */
#include "mail/client/mail_client.h"

#include <algorithm>

#include "housing/housing_manager.h"
#include "mail/mail_service.h"
#include "mail/ui/ui_mail.h"

namespace pimlet {
namespace {

// In seconds of unscaled time: the longest that the announcement waits for the neighbours' news.
constexpr double NEWS_PATIENCE = 17;
constexpr double PAUSE_AFTER_NEWS = 0.5;

// The pointer leads into the vector, so it is good only until letters are added, removed or
// sorted.
template <class Letter>
Letter* Find(std::vector<Letter>& letters, int id) {
    const auto found = std::ranges::find(letters, id, &Letter::Id);
    return found == letters.end() ? nullptr : &*found;
}

// Each of these two says whether it changed anything.
template <class Letter>
bool MarkRead(std::vector<Letter>& letters, int id) {
    // The exchange returns the old flag, so only the first reading of a letter counts as a change.
    Letter* letter = Find(letters, id);
    return letter && !std::exchange(letter->Read, true);
}

template <class Letter>
bool Remove(std::vector<Letter>& letters, int id) {
    return std::erase_if(letters, [&](const Letter& letter) { return letter.Id == id; }) > 0;
}

} // namespace

MailClient::MailClient(MailService& service)
    : RpcClient_Mailbox(&service.Housing(), 0, this, &MailClient::OnMailbox),
      RpcClient_Letter(&service.Housing(), 1, this, &MailClient::OnLetter),
      RpcClient_LetterResult(&service.Housing(), 2, this, &MailClient::OnLetterResult),
      RpcClient_SentBox(&service.Housing(), 6, this, &MailClient::OnSentBox),
      RpcClient_SentLetter(&service.Housing(), 7, this, &MailClient::OnSentLetter),
      RpcClient_SentRead(&service.Housing(), 8, this, &MailClient::OnSentRead),
      m_service(service) {}

int MailClient::UnreadLetterCount() const {
    return static_cast<int>(std::ranges::count(m_clientLetters, false, &MailLetter::Read));
}

// False until the first mailbox has arrived, so nothing is sent to a server that hasn't shown that
// it knows mail.
bool MailClient::CanReachServer() const {
    return m_mailSupported && m_service.Housing().IsClient();
}

// Without a reachable server the request is dropped here, and no LetterResult follows from it.
void MailClient::RequestSendLetter(int houseId, const std::string& body, uint64_t expectedOwner) {
    if (CanReachServer()) m_service.Server().RpcServer_SendLetter(houseId, body, {expectedOwner});
}

void MailClient::MarkLetterRead(int letterId) {
    // An unknown or already read letter stops here, so the server hears of a reading once. The
    // list isn't sorted again, which would move the letter while it is open.
    if (!MarkRead(m_clientLetters, letterId)) return;
    m_readIds.insert(letterId);
    if (CanReachServer()) m_service.Server().RpcServer_MarkLetterRead(letterId);
    MailChanged();
}

void MailClient::DeleteLetter(int letterId) {
    if (!Remove(m_clientLetters, letterId)) return;
    // Noted even when the server can't be told, so that neither a later mailbox nor a late
    // OnLetter brings the letter back.
    m_deletedIds.insert(letterId);
    if (CanReachServer()) m_service.Server().RpcServer_DeleteLetter(letterId);
    MailChanged();
}

void MailClient::RemoveSentLetter(int letterId) {
    if (!Remove(m_clientSent, letterId)) return;
    m_removedSentIds.insert(letterId);
    if (CanReachServer()) m_service.Server().RpcServer_RemoveSentLetter(letterId);
    MailChanged();
}

// Forgets everything tied to the connection. With m_mailSupported false again, the next mailbox
// counts as the first and is announced anew.
void MailClient::Clear() {
    m_announcement.Stop();
    m_mailSupported = false;
    m_mailOff = false;
    m_clientLetters.clear();
    m_clientSent.clear();
    m_deletedIds.clear();
    m_readIds.clear();
    m_removedSentIds.clear();
    UIMail::SetAvailable(false);
    MailChanged();
}

void MailClient::OnMailbox(std::vector<MailLetter> letters, Trailing<bool> mailOff) {
    const bool isFirst = !std::exchange(m_mailSupported, true);
    m_mailOff = mailOff.value.value_or(false);
    m_clientLetters = std::move(letters);
    // Must come before the sorting, because it can set Read, which decides the order.
    KeepOwnChanges();
    SortLetters();
    UIMail::SetAvailable(true);
    MailChanged();
    if (isFirst) m_announcement = m_service.StartRoutine(AnnounceUnread());
}

// A letter can arrive both in a mailbox and by itself; the second copy is ignored, and so isn't
// announced either.
void MailClient::OnLetter(const MailLetter& letter) {
    if (Find(m_clientLetters, letter.Id) || m_deletedIds.contains(letter.Id)) return;
    m_clientLetters.push_back(letter);
    SortLetters();
    MailChanged();
    UIMail::TellLetterArrived(letter);
}

void MailClient::OnSentBox(std::vector<MailSentLetter> sent) {
    m_clientSent = std::move(sent);
    KeepOwnChanges();
    MailChanged();
}

void MailClient::OnSentLetter(const MailSentLetter& sent) {
    if (Find(m_clientSent, sent.Id) || m_removedSentIds.contains(sent.Id)) return;
    // Put in front to keep the newest first. This list is never sorted here, so a full sent box
    // stays in the order in which the server gave it.
    m_clientSent.insert(m_clientSent.begin(), sent);
    MailChanged();
}

void MailClient::OnSentRead(int32_t letterId) {
    if (MarkRead(m_clientSent, letterId)) MailChanged();
}

// The server is told of every change in order, and never takes one back, so what it sent before it heard is older.
void MailClient::KeepOwnChanges() {
    std::erase_if(m_clientLetters, [&](const MailLetter& letter) { return m_deletedIds.contains(letter.Id); });
    std::erase_if(m_clientSent, [&](const MailSentLetter& copy) { return m_removedSentIds.contains(copy.Id); });
    // Only ever turns Read on: a letter that the server already counts as read stays read,
    // whatever the set holds.
    for (MailLetter& letter : m_clientLetters) letter.Read |= m_readIds.contains(letter.Id);
}

void MailClient::SortLetters() {
    // Unread before read, then the higher id: unread 3, read 9 and unread 7 become 7, 3, 9.
    std::ranges::sort(m_clientLetters,
                      [](const MailLetter& a, const MailLetter& b) { return a.Read != b.Read ? b.Read : a.Id > b.Id; });
}

// After the neighbours' news, so that it is the last line in the chat.
Routine MailClient::AnnounceUnread() {
    const double deadline = Clock::UnscaledTime() + NEWS_PATIENCE;
    while (!m_service.Housing().NewsShown() && Clock::UnscaledTime() < deadline) co_await NextFrame();
    co_await RealSeconds(PAUSE_AFTER_NEWS);
    // Counted after the wait, so letters that were read or arrived in the meantime are taken into
    // account.
    UIMail::TellUnreadLetters(UnreadLetterCount());
}

} // namespace pimlet
