/*
 * Holds all letters and sent copies in memory and applies the limits on them. Accept checks the
 * limits, stores a letter together with its copy and counts it for the day; the other calls mark,
 * remove or age what is there. Both lists are sorted by id when opened, and new mail goes to the
 * end, so a search from the front meets older mail first. Owners who lose mail to a limit are
 * gathered in m_trimmed until somebody takes them, and Changed is raised for each change that
 * needs saving.
 */
#include "mail/server/post_office.h"

#include <algorithm>
#include <limits>

#include "engine/base/log.h"
#include "housing/server/house_store.h"
#include "mail/mail_limits.h"

namespace pimlet {
namespace {

using namespace MailLimits;

// The top bit marks a map key made from a leaderboard id: id 7 becomes 2^63 + 7, not the plain
// number 7.
constexpr uint64_t PLAYER_LIMIT_KEY = uint64_t{1} << 63;

uint64_t DailyLimitKey(const MailSender& sender) {
    return sender.leaderboardId >= 0 ? PLAYER_LIMIT_KEY | static_cast<uint16_t>(sender.leaderboardId)
                                     : sender.ownerKeyHash;
}

void ForgetYesterday(std::vector<DateTime>& times, DateTime now) {
    // A sliding day, not a calendar one: a letter sent at 18:00 stops counting at 18:00 the next
    // day.
    std::erase_if(times, [&](DateTime time) { return now - time >= SECONDS_PER_DAY; });
}

// A date that cannot be read is never old.
bool IsOlderThan(const std::string& date, DateTime now, int days) {
    const std::optional<DateTime> time = HouseStore::ParseDate(date);
    return time && now - *time > days * SECONDS_PER_DAY;
}

} // namespace

int PostOffice::Remove(auto& list, auto predicate) {
    const auto removed = static_cast<int>(std::erase_if(list, predicate));
    // Raised only if something went, so a request with an unknown id causes no save.
    if (removed > 0) Changed();
    return removed;
}

void PostOffice::Open(StoredMail mail) {
    m_mail = std::move(mail);
    m_lettersSentToday.clear();
    // The code below takes the highest id from the back, and MakeRoomFor and KeepSentCopy take the
    // first match as the oldest. Equal ids keep the order they had in the file.
    std::ranges::stable_sort(m_mail.letters, {}, &SavedLetter::Id);
    std::ranges::stable_sort(m_mail.sent, {}, &SentCopy::Id);
    const int32_t lastLetter = m_mail.letters.empty() ? 0 : m_mail.letters.back().Id;
    const int32_t lastCopy = m_mail.sent.empty() ? 0 : m_mail.sent.back().Id;
    // A copy can outlive its letter, so both lists count: with 12 as the last letter and 15 as the
    // last copy, the next id is 16. The 0 keeps the result at 1 or above even if the stored ids
    // are negative.
    m_nextLetterId = int64_t{std::max({lastLetter, lastCopy, 0})} + 1;
}

// Ids go on from the highest. Past the last one, a letter takes the lowest id that no letter or copy holds.
int32_t PostOffice::TakeLetterId() {
    if (m_nextLetterId <= std::numeric_limits<int32_t>::max()) return static_cast<int32_t>(m_nextLetterId++);
    std::vector<int32_t> used;
    for (const SavedLetter& letter : m_mail.letters) used.push_back(letter.Id);
    for (const SentCopy& copy : m_mail.sent) used.push_back(copy.Id);
    std::ranges::sort(used);
    int32_t free = 1;
    // Walks the sorted ids until a gap: with 1, 2 and 4 in use, free goes to 2, then 3, and stops
    // at 4. A letter and its copy give the same id twice, and the second one changes nothing.
    for (const int32_t id : used) {
        if (id > free) break;
        if (id == free) ++free;
    }
    return free;
}

std::vector<SavedLetter> PostOffice::LettersTo(uint64_t recipient) const {
    std::vector<SavedLetter> letters;
    std::ranges::copy_if(m_mail.letters, std::back_inserter(letters),
                         [&](const SavedLetter& letter) { return letter.To == recipient; });
    return letters;
}

std::vector<SentCopy> PostOffice::CopiesFrom(uint64_t sender) const {
    std::vector<SentCopy> copies;
    std::copy_if(m_mail.sent.rbegin(), m_mail.sent.rend(), std::back_inserter(copies),
                 [&](const SentCopy& copy) { return copy.From == sender; });
    return copies;
}

std::set<uint64_t> PostOffice::CorrespondentsOf(uint64_t person) const {
    std::set<uint64_t> correspondents;
    // Letters from this person lie with their recipients, and copies of letters to this person lie
    // with their senders. Both lists are needed, since either half may have been deleted.
    for (const SavedLetter& letter : m_mail.letters) {
        if (letter.From == person) correspondents.insert(letter.To);
    }
    for (const SentCopy& copy : m_mail.sent) {
        if (copy.To == person) correspondents.insert(copy.From);
    }
    return correspondents;
}

MailResult PostOffice::Accept(const MailSender& sender, const MailRecipient& recipient, std::string body,
                              DateTime now) {
    // This makes an entry even for a letter that is then refused. RemoveOldLetters clears out the
    // empty ones.
    std::vector<DateTime>& sentToday = m_lettersSentToday[DailyLimitKey(sender)];
    ForgetYesterday(sentToday, now);
    if (std::ssize(sentToday) >= MAX_LETTERS_PER_DAY) return MailResult::DailyLimit;
    if (CountUnreadFrom(sender, recipient.ownerKeyHash) >= MAX_UNREAD_FROM_SENDER) return MailResult::TooManyUnread;
    // Has to be the last check, because it may delete a letter, and a refusal after that would
    // have cost the recipient one for nothing.
    if (!MakeRoomFor(recipient.ownerKeyHash)) return MailResult::MailboxFull;

    m_mail.letters.push_back({.Id = TakeLetterId(),
                              .To = recipient.ownerKeyHash,
                              .From = sender.ownerKeyHash,
                              .FromPlayer = sender.leaderboardId,
                              .FromName = sender.name,
                              .SentAt = now.Format(HouseStore::DATE_FORMAT),
                              .Body = std::move(body)});
    // The reference to the new letter stays good because KeepSentCopy changes only the other list.
    KeepSentCopy(m_mail.letters.back(), recipient.name);
    // Counted after storing, so refused letters take nothing from the day's allowance.
    sentToday.push_back(now);
    Changed();
    return MailResult::Sent;
}

int PostOffice::CountUnreadFrom(const MailSender& sender, uint64_t recipient) const {
    return static_cast<int>(std::ranges::count_if(m_mail.letters, [&](const SavedLetter& letter) {
        // Also finds letters the player wrote under an earlier key. An id of -1 means there is
        // none, and without the first test two strangers without ids would pass for the same
        // player.
        const bool samePlayer = sender.leaderboardId >= 0 && letter.FromPlayer == sender.leaderboardId;
        return letter.To == recipient && !letter.Read && (letter.From == sender.ownerKeyHash || samePlayer);
    }));
}

// A full mailbox gives up its oldest letter that has been read.
bool PostOffice::MakeRoomFor(uint64_t recipient) {
    if (std::ranges::count(m_mail.letters, recipient, &SavedLetter::To) < MAX_MAILBOX_LETTERS) return true;
    const auto oldest = std::ranges::find_if(
        m_mail.letters, [&](const SavedLetter& letter) { return letter.To == recipient && letter.Read; });
    // Each letter in the box is unread, and unread mail is not given up for new mail, so the
    // sender is refused.
    if (oldest == m_mail.letters.end()) return false;
    m_mail.letters.erase(oldest);
    m_trimmed.insert(recipient);
    return true;
}

void PostOffice::KeepSentCopy(const SavedLetter& letter, const std::string& toName) {
    std::vector<SentCopy>& sent = m_mail.sent;
    sent.push_back({letter.Id, letter.From, letter.To, toName, letter.SentAt, letter.Body});
    // A loop, as a loaded file may hold more copies than the cap allows. The first match is the
    // sender's oldest copy.
    while (std::ranges::count(sent, letter.From, &SentCopy::From) > MAX_SENT_LETTERS) {
        sent.erase(std::ranges::find(sent, letter.From, &SentCopy::From));
        m_trimmed.insert(letter.From);
    }
}

// A letter that is missing, somebody else's or already read changes nothing, so repeating the call
// does not move ReadAt.
std::optional<uint64_t> PostOffice::MarkRead(uint64_t recipient, int letterId, DateTime now) {
    const auto letter = std::ranges::find_if(
        m_mail.letters, [&](const SavedLetter& each) { return each.Id == letterId && each.To == recipient; });
    if (letter == m_mail.letters.end() || letter->Read) return std::nullopt;
    letter->Read = true;
    letter->ReadAt = now.Format(HouseStore::DATE_FORMAT);
    Changed();

    // The sender may have removed the copy, or the cap may have. The letter is read all the same,
    // but there is nobody to tell.
    const auto copy = std::ranges::find(m_mail.sent, letterId, &SentCopy::Id);
    if (copy == m_mail.sent.end() || copy->Read) return std::nullopt;
    copy->Read = true;
    return copy->From;
}

void PostOffice::DeleteLetter(uint64_t recipient, int letterId) {
    Remove(m_mail.letters, [&](const SavedLetter& letter) { return letter.Id == letterId && letter.To == recipient; });
}

void PostOffice::RemoveSentCopy(uint64_t sender, int letterId) {
    Remove(m_mail.sent, [&](const SentCopy& copy) { return copy.Id == letterId && copy.From == sender; });
}

int PostOffice::ClearLettersTo(uint64_t recipient) {
    return Remove(m_mail.letters, [&](const SavedLetter& letter) { return letter.To == recipient; });
}

void PostOffice::RemoveOldLetters(DateTime now) {
    // Senders who have fallen silent are dropped from the map here, or it would grow until the
    // next Open.
    for (auto& [key, times] : m_lettersSentToday) ForgetYesterday(times, now);
    std::erase_if(m_lettersSentToday, [](const auto& entry) { return entry.second.empty(); });

    const int letters = Remove(m_mail.letters, [&](const SavedLetter& letter) {
        // Reading a letter starts a new term: a read letter ages from ReadAt and an unread one
        // from SentAt, each with its own limit.
        const bool old = letter.Read ? IsOlderThan(letter.ReadAt, now, READ_LETTER_DAYS)
                                     : IsOlderThan(letter.SentAt, now, UNREAD_LETTER_DAYS);
        // Noted inside the test, since the letter and its owner's key are gone once Remove
        // returns.
        if (old) m_trimmed.insert(letter.To);
        return old;
    });
    if (letters > 0) Log::Info("[Mail] {} old letter(s) removed", letters);

    // Copies age by their own date and limit, whether or not the letter still exists.
    const int copies = Remove(m_mail.sent, [&](const SentCopy& copy) {
        const bool old = IsOlderThan(copy.SentAt, now, SENT_LETTER_DAYS);
        if (old) m_trimmed.insert(copy.From);
        return old;
    });
    if (copies > 0) Log::Info("[Mail] {} old sent {} removed", copies, copies == 1 ? "copy" : "copies");
}

} // namespace pimlet
