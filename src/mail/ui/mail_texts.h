// The words of the mail interface, in the player's language.
#pragma once

#include "core/localization/l10n.h"
#include "core/messages/mail_messages.h"

namespace pimlet::MailTexts {

// A text of the interface's table, with {0}, {1} and so on filled in.
template <class... Args>
std::string L(std::string_view key, const Args&... args) {
    return L10n::Format(L10n::UI, key, args...);
}

// A name made safe for rich text.
std::string Plain(std::string_view name);
// Why a letter was not sent. Some reasons name the one it was for.
std::string DescribeRefusal(MailResult result, std::string_view recipient = {});

// Both take a letter's time stamp, and are empty when it cannot be read. FormatWhen says how long ago it was.
std::string FormatWhen(std::string_view sentAt);
std::string FormatDate(std::string_view sentAt);

} // namespace pimlet::MailTexts
