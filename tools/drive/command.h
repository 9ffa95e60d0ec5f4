// The scripted player's commands. Each file in commands/ declares its own, and they register themselves:
//
//     const Command WAVE("wave", "[TIMES]", "waves at the neighbours", [](Session& session, Arguments& arguments)
//     {...});
#pragma once

#include <fmt/format.h>

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"

namespace pimlet::drive {

class Session;

// Ends the running command, and with it the script.
struct Failure : std::runtime_error {
    template <class... Values>
    explicit Failure(fmt::format_string<Values...> format, Values&&... values)
        : std::runtime_error(fmt::format(format, std::forward<Values>(values)...)) {}
};

// The words of a line, taken one after another. Double quotes make one word of several, with \" \\ and \n inside.
// Asking for what is not there is a Failure, unless a default is given.
class Arguments {
public:
    explicit Arguments(std::string_view line);

    bool Empty() const { return m_next == m_words.size(); }
    std::string Word();
    std::string Word(std::string fallback) { return Empty() ? fallback : Word(); }
    // All that is left, joined by spaces.
    std::string Rest();
    // Takes the next word only if it is this one.
    bool Take(std::string_view word);
    double Number();
    double Number(double fallback) { return Empty() ? fallback : Number(); }
    int Integer() { return static_cast<int>(Number()); }
    int Integer(int fallback) { return Empty() ? fallback : Integer(); }
    Vec2 Point2();
    Vec3 Point3();

private:
    std::vector<std::string> m_words;
    size_t m_next = 0;
};

struct Command {
    using Handler = void (*)(Session&, Arguments&);

    Command(const char* name, const char* usage, const char* summary, Handler handler);

    static const std::map<std::string_view, const Command*>& All();

    const char* usage;
    const char* summary;
    Handler handler;
};

} // namespace pimlet::drive
