/*
 * Turns refusals, names and time stamps into text for the mail interface, each through a lookup
 * that keeps no state, so that calling again after a change of language gives the new words.
 */
#include "mail/ui/mail_texts.h"

#include "core/progress_manager.h"
#include "engine/base/text.h"
#include "housing/housing_manager.h"
#include "mail/mail_limits.h"

namespace pimlet::MailTexts {

// Drops the brackets and keeps what stood between them: "<b>Al</b>" becomes "bAl/b", which can no
// longer open or close a tag.
std::string Plain(std::string_view name) {
    return ReplaceAll(ReplaceAll(name, "<", ""), ">", "");
}

std::string DescribeRefusal(MailResult result, std::string_view recipient) {
    switch (result) {
        case MailResult::NoRecipient: return L("mail.error_no_recipient");
        case MailResult::MailboxFull: return L("mail.error_full");
        case MailResult::DailyLimit: return L("mail.error_daily", MailLimits::MAX_LETTERS_PER_DAY);
        case MailResult::TooManyUnread: return L("mail.error_unread", MailLimits::MAX_UNREAD_FROM_SENDER);
        case MailResult::TooFast: return L("mail.error_fast");
        case MailResult::RankTooLow:
            return L("mail.error_rank", ProgressManager::GetRankName(HousingManager::RequiredRank()));
        case MailResult::Empty: return L("mail.error_empty");
        case MailResult::Unavailable: return L("mail.error_unavailable");
        case MailResult::OwnerChanged: return L("mail.error_owner_changed", recipient);
        // Every result without a case of its own ends here, so a newly added reason shows this
        // text until it gets one.
        default: return L("mail.error_identity");
    }
}

std::string FormatWhen(std::string_view sentAt) {
    const std::optional<DateTime> sent = HouseStore::ParseDate(sentAt);
    if (!sent) return {};
    // The tests run from short to long, and each relies on the ones before. The casts round down:
    // 150 seconds give 2 minutes. A stamp slightly ahead of this clock has a negative age and
    // counts as just now.
    const double age = Clock::UtcNow() - *sent;
    if (age < SECONDS_PER_MINUTE) return L("mail.just_now");
    if (age < SECONDS_PER_HOUR) return L("mail.minutes_ago", static_cast<int>(age / SECONDS_PER_MINUTE));
    if (age < SECONDS_PER_DAY) return L("mail.hours_ago", static_cast<int>(age / SECONDS_PER_HOUR));
    // Goes by elapsed time and not by the calendar: 24 hours up to 48. Anything older shows the
    // local date.
    if (age < 2 * SECONDS_PER_DAY) return L("mail.yesterday");
    return Clock::ToLocal(*sent).Format("yyyy-MM-dd");
}

std::string FormatDate(std::string_view sentAt) {
    const std::optional<DateTime> sent = HouseStore::ParseDate(sentAt);
    return sent ? Clock::ToLocal(*sent).Format(HouseStore::DATE_FORMAT) : "";
}

} // namespace pimlet::MailTexts
