/*
 * Splits a script line into words, hands them out one by one, and keeps the table of commands by
 * name. Words are cut once, in the constructor; the readers then move a shared position forward,
 * so the order of calls decides which word goes where.
 */
#include "drive/command.h"

#include <charconv>
#include <cstdlib>

namespace pimlet::drive {
namespace {

// Built on first use, because commands are globals in several files and their order of
// construction across files is not fixed.
std::map<std::string_view, const Command*>& Registry() {
    static std::map<std::string_view, const Command*> commands;
    return commands;
}

// Expects the line to start at the opening quote and leaves it just after the closing one. A
// backslash keeps the next character as it is, except that \n becomes a line break.
std::string TakeQuoted(std::string_view& line) {
    std::string word;
    for (size_t i = 1; i < line.size(); ++i) {
        if (line[i] == '"') {
            line.remove_prefix(i + 1);
            return word;
        }
        const bool escaped = line[i] == '\\' && i + 1 < line.size();
        if (escaped) ++i;
        word += escaped && line[i] == 'n' ? '\n' : line[i];
    }
    throw Failure("a quotation is not closed");
}

std::string TakePlain(std::string_view& line) {
    std::string word(line.substr(0, line.find(' ')));
    line.remove_prefix(word.size());
    return word;
}

} // namespace

Arguments::Arguments(std::string_view line) {
    // A # starts a comment only where a word would begin: "a #b" gives one word, a, while "a#b"
    // stays whole.
    while (!line.empty() && line.front() != '#') {
        if (line.front() == ' ') {
            line.remove_prefix(1);
        } else {
            m_words.push_back(line.front() == '"' ? TakeQuoted(line) : TakePlain(line));
        }
    }
}

std::string Arguments::Word() {
    if (Empty()) throw Failure("an argument is missing");
    return m_words[m_next++];
}

std::string Arguments::Rest() {
    std::string text = Word();
    while (!Empty()) text += ' ' + Word();
    return text;
}

bool Arguments::Take(std::string_view word) {
    if (Empty() || m_words[m_next] != word) return false;
    ++m_next;
    return true;
}

double Arguments::Number() {
    const std::string word = Word();
    double number = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
    // The number must use up the whole word, so "12x" fails and does not pass as 12.
    if (error != std::errc() || end != word.data() + word.size()) throw Failure("'{}' is not a number", word);
    return number;
}

Vec2 Arguments::Point2() {
    // Read in its own statement, since C++ does not fix the order of a call's arguments and x and
    // y could swap.
    const double x = Number();
    return Vec2(x, Number());
}

Vec3 Arguments::Point3() {
    const Vec2 xy = Point2();
    return Vec3(xy, Number());
}

// The table keeps this pointer and a view of the name, so both must last as long as the program.
// Commands are built before main, where a Failure could not be caught, hence the abort.
Command::Command(const char* name, const char* commandUsage, const char* commandSummary, Handler commandHandler)
    : usage(commandUsage), summary(commandSummary), handler(commandHandler) {
    if (!Registry().emplace(name, this).second) {
        fmt::print(stderr, "pimlet-drive: two commands are named '{}'\n", name);
        std::abort();
    }
}

const std::map<std::string_view, const Command*>& Command::All() {
    return Registry();
}

} // namespace pimlet::drive
