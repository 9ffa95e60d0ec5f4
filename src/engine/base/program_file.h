// The file that this process was started from, and whether it can be started again, as a restart needs.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace pimlet {

class ProgramFile {
public:
    // Noted at the first call, which comes early enough that nothing can have replaced or removed the file, so that a
    // restart starts whatever stands at that path by then.
    static const std::filesystem::path& Path();

    // Empty when the file at Path() starts and answers --version; otherwise why it does not, in a few words. It may be
    // gone, half written by a build, or unable to load its libraries. Waits for the answer, which takes some 30 ms, and
    // gives up after 2 s.
    static std::optional<std::string> WhyItCannotStart();
};

} // namespace pimlet
