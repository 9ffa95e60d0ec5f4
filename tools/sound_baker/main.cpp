// Bakes content/sounds and content/songs into the build's sound banks, or exports one event for listening.
#include <fmt/core.h>

#include <cstdlib>
#include <fstream>

#include "engine/audio/bank/sound_library.h"
#include "engine/base/application.h"
#include "sound_baker/baker.h"

namespace pimlet::baker {
namespace {

// Banks are baked into this folder and Export reads them back from it, so both must keep using the
// same path.
std::filesystem::path BankFolder() {
    return Application::BuildDir() / "sounds";
}

// XDG_CACHE_HOME wins over HOME, and with neither set the cache lies inside the bank folder
// itself.
std::filesystem::path CacheFolder() {
    if (const char* cache = std::getenv("XDG_CACHE_HOME")) return std::filesystem::path(cache) / "pimlet/sounds";
    if (const char* home = std::getenv("HOME")) return std::filesystem::path(home) / ".cache/pimlet/sounds";
    return BankFolder() / "cache";
}

void BakeAll() {
    const std::vector<SoundSource> sources = ReadSoundSources();
    const int baked = BakeBanks(sources, {BankFolder(), CacheFolder(), INSTRUMENT_BANK, BAKER_VERSION});
    // Stays silent when nothing had to be baked, so an unchanged build prints no line.
    if (baked > 0) fmt::print("Baked {} of {} sounds\n", baked, sources.size());
}

// Reads only what an earlier bake left in the bank folder, so run without options first. An
// unknown event and one without takes end in the same error.
void Export(const std::string& event, const std::string& file) {
    const auto info = SoundLibrary::Read(BankFolder()).Find(event);
    if (!info || info->takes.empty()) throw std::runtime_error(fmt::format("no sound is baked for {}", event));
    // The flush pushes the buffered bytes out while the stream's state can still be tested.
    // Without it, a failed last write would surface only in the destructor, which reports nothing.
    if (!(std::ofstream(file, std::ios::binary) << ReadSoundTake(*info, 0) << std::flush)) {
        throw std::runtime_error(fmt::format("cannot write {}", file));
    }
}

constexpr std::string_view USAGE = "usage: sound-baker [--export EVENT FILE.ogg]";

void Run(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return BakeAll();
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
        return fmt::print(
            "{}\n\nWithout options, bakes content/sounds and content/songs into the build's sound banks, "
            "only what changed.\n--export writes the first take of one baked event to an Ogg file, for "
            "listening.\n",
            USAGE);
    }
    if (arguments.size() == 3 && arguments[0] == "--export") return Export(arguments[1], arguments[2]);
    throw std::runtime_error(std::string(USAGE));
}

} // namespace
} // namespace pimlet::baker

int main(int argc, char** argv) {
    try {
        // Skips the program's name, so no arguments at all means an empty vector, which bakes.
        pimlet::baker::Run({argv + 1, argv + argc});
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return EXIT_FAILURE;
    }
}
