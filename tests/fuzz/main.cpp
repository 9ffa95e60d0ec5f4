#include <fmt/core.h>

#include <cstdlib>
#include <map>

#include "engine/base/log.h"
#include "fuzz/targets.h"

using namespace pimlet::fuzz;

namespace {

// Never freed: libFuzzer ends by calling exit, which takes away statics that a running game still needs.
const Target* s_chosen = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    const std::map<std::string_view, Target (*)()> targets = {
        {"--target=server", MessagesToServer}, {"--target=client", MessagesToClient},
        {"--target=console", ConsoleLines},    {"--target=datagrams", Datagrams},
        {"--target=rich_text", RichTexts},     {"--target=save_file", SaveFiles},
        {"--target=layout_text", LayoutTexts}};
    const auto target = targets.find(*argc > 1 ? (*argv)[1] : "");
    if (target == targets.end()) {
        fmt::print(stderr, "Start this with tools/fuzz.\n");
        std::exit(2);
    }

    // Refusing bad input with a line in the log is what the game should do.
    pimlet::Log::Redirect([](pimlet::LogLevel, std::string_view) {});
    s_chosen = new Target(target->second());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (*s_chosen)({data, size});
    return 0;
}
