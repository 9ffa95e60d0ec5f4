// How much mail there may be, and for how long. The server enforces these, and the page quotes them.
#pragma once

namespace pimlet::MailLimits {

inline constexpr int MAX_LETTER_LENGTH = 1500; // in UTF-16 units
inline constexpr int MAX_LETTER_LINES = 100;   // a run of blank lines counts as one

inline constexpr int MAX_MAILBOX_LETTERS = 50;
inline constexpr int MAX_SENT_LETTERS = 50;
inline constexpr int MAX_LETTERS_PER_DAY = 30;
inline constexpr int MAX_UNREAD_FROM_SENDER = 3;

inline constexpr int READ_LETTER_DAYS = 30; // from the reading
inline constexpr int UNREAD_LETTER_DAYS = 60;
inline constexpr int SENT_LETTER_DAYS = 30;

} // namespace pimlet::MailLimits
