// The save file of the server's mail, and when it is written. A file that cannot be read turns mail off, so that
// nothing is ever written over what an operator could still repair.
#pragma once

#include "core/saves/save_file.h"
#include "mail/server/stored_mail.h"

namespace pimlet {

class MailFile {
public:
    static constexpr std::string_view MAIL_SAVE_FILE = "Mail";
    static constexpr std::string_view MAIL_SAVE_KEY = "LETTERS";
    static constexpr std::string_view SENT_SAVE_KEY = "SENT";
    static constexpr int SAVE_DELAY = 5;
    static constexpr int SAVE_RETRY_DELAY = 30;

    // Gives no mail when it turns mail off.
    StoredMail LoadLetters();
    bool IsMailOff() const { return m_mailSaveBlocked; }

    // The save follows the first unsaved change by SAVE_DELAY.
    void MarkMailDirty();
    void SaveIfDue(const StoredMail& mail);
    // The last try, at a stop. False, and logged, when changes could not be written.
    bool SaveNow(const StoredMail& mail);

private:
    void StartSaving(const StoredMail& mail);
    void RetryLater();

    SaveFile m_file{std::string(MAIL_SAVE_FILE), SaveFile::IfUnreadable::LeaveAlone};
    bool m_mailSaveBlocked = false;
    bool m_mailChangesToSave = false;
    bool m_toldOfLoss = false;
    double m_mailSaveTime = 0;
};

} // namespace pimlet
