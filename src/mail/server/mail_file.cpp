/*
 * Keeps the two lists of stored mail in one save file and decides when they are written.
 * LoadLetters either hands over both lists or turns mail off. After that a flag for unsaved
 * changes and a due time drive the rest: MarkMailDirty sets them, SaveIfDue polls them and starts
 * a background save, and RetryLater sets them again after a failure.
 */
#include "mail/server/mail_file.h"

#include "core/saves/save_lock.h"
#include "engine/base/clock.h"
#include "engine/base/log.h"

namespace pimlet {
namespace {

// Leaves out the records that are null or belong to nobody. Gives nothing when the key holds something else.
template <class Record>
std::optional<std::vector<Record>> LoadList(SaveFile& file, std::string_view key, uint64_t Record::*owner) {
    std::vector<Record> records;
    // A missing key is an empty list, as on a first start. A failed read also ends here, and
    // LoadLetters catches it with its own ReadFailed check.
    if (file.ReadFailed() || !file.KeyExists(key)) return records;
    auto stored = file.TryLoad<std::vector<std::optional<Record>>>(key);
    if (!stored) return std::nullopt;
    for (std::optional<Record>& record : *stored) {
        if (record && (*record).*owner != 0) records.push_back(std::move(*record));
    }
    return records;
}

} // namespace

StoredMail MailFile::LoadLetters() {
    auto letters = LoadList(m_file, MAIL_SAVE_KEY, &SavedLetter::To);
    auto sent = LoadList(m_file, SENT_SAVE_KEY, &SentCopy::From);
    m_mailChangesToSave = false;
    m_toldOfLoss = false;
    m_mailSaveBlocked = !letters || !sent || m_file.ReadFailed() || m_file.LeftUnreadable();
    if (m_mailSaveBlocked) {
        Log::Error(
            "[Mail] {} could not be read. MAIL IS OFF until the file is fixed and the server restarted. Copy: {}",
            m_file.FilePath(), m_file.SetAsideUnreadable(".unreadable-"));
        return {};
    }
    if (m_file.KeyExists(MAIL_SAVE_KEY)) {
        Log::Info("[Mail] Loaded {} letter(s) and {} sent {} from {}", letters->size(), sent->size(),
                  sent->size() == 1 ? "copy" : "copies", m_file.FilePath());
    }
    return {std::move(*letters), std::move(*sent)};
}

void MailFile::MarkMailDirty() {
    // Only the first unsaved change sets the time. Changes at 100 s and 103 s are both saved at
    // 105 s, so steady traffic cannot keep putting the save off.
    if (!std::exchange(m_mailChangesToSave, true)) m_mailSaveTime = Clock::UnscaledTime() + SAVE_DELAY;
}

void MailFile::SaveIfDue(const StoredMail& mail) {
    if (Clock::UnscaledTime() >= m_mailSaveTime) StartSaving(mail);
    // Asked on each call, due or not, because a background save fails some time after it was
    // started.
    if (m_file.TakeFailedSave(MAIL_SAVE_KEY)) RetryLater();
}

bool MailFile::SaveNow(const StoredMail& mail) {
    // A save still running may hold older mail, so its end is awaited first. If it failed, its
    // changes count as unsaved again, or StartSaving would find nothing to do.
    m_file.FinishSaving();
    m_mailChangesToSave |= m_file.TakeFailedSave(MAIL_SAVE_KEY);
    StartSaving(mail);
    m_file.FinishSaving();
    if (!m_file.TakeFailedSave(MAIL_SAVE_KEY)) return true;
    m_mailChangesToSave = true;
    Log::Error(
        "[Mail] {} could not be written at the stop: the letters, read marks and deletions since the last "
        "save are NOT kept",
        m_file.FilePath());
    return false;
}

void MailFile::StartSaving(const StoredMail& mail) {
    if (!std::exchange(m_mailChangesToSave, false) || !SaveLock::CanSave()) return;
    // The mail in memory was loaded as empty, and writing it would replace what the file still
    // holds.
    if (m_mailSaveBlocked) return RetryLater();
    m_file.SaveInBackground({{MAIL_SAVE_KEY, mail.letters}, {SENT_SAVE_KEY, mail.sent}});
}

void MailFile::RetryLater() {
    Log::Error("[Mail] Could not save {}, retrying in {} s", m_file.FilePath(), SAVE_RETRY_DELAY);
    // With the flag already set, a new letter does not bring the retry forward: a failure noticed
    // at 200 s is tried again at 230 s.
    m_mailChangesToSave = true;
    m_mailSaveTime = Clock::UnscaledTime() + SAVE_RETRY_DELAY;
}

} // namespace pimlet
