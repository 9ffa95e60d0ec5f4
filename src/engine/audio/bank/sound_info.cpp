/*
 * Turns sound events into binary records and back, and fetches the encoded takes that follow them.
 * `Record` walks one list of fields for both directions: with `RecordWriter` it copies values to a
 * stream, with `RecordReader` it overwrites them from one. `ReadSoundBank` goes from record to
 * record, works out where each take lies and skips its data. `ReadSoundTake` later uses that place
 * to load a single take.
 */
#include "engine/audio/bank/sound_info.h"

#include <fstream>
#include <sstream>
#include <type_traits>

namespace pimlet {
namespace {

// Banks are baked on the machine that plays them, so values are stored as they lie in memory.
constexpr uint32_t RECORD_TAG = 0x31444E53;
// Limits what `resize` can be asked for when a count in the file is damaged.
constexpr uint32_t MAX_LIST_LENGTH = 1 << 20;

template <class T>
concept Plain = std::is_arithmetic_v<T> || std::is_enum_v<T>;

struct RecordWriter {
    std::ostream& stream;

    void Bytes(void* data, std::streamsize count) { stream.write(static_cast<const char*>(data), count); }
};

struct RecordReader {
    std::istream& stream;

    void Bytes(void* data, std::streamsize count) { stream.read(static_cast<char*>(data), count); }
};

// Lists every stored field once, for reading and writing alike.
template <class Direction>
class Record : Direction {
public:
    explicit Record(Direction direction) : Direction(direction) {}

    void Transfer(SoundInfo& info) {
        // Writing sends the constant out and reading replaces it, so the comparison below can only
        // fail on reading.
        uint32_t tag = RECORD_TAG;
        Transfer(tag);
        if (tag != RECORD_TAG) return Fail();
        // This order is the layout of the file: banks must be baked again after a change to it or
        // to a field's type.
        All(info.path, info.bus, info.volume, info.nearDistance, info.farDistance, info.pitchSpread, info.fadeIn,
            info.fadeOut, info.loops, info.channels, info.parameters, info.ducks, info.muffle, info.takes,
            info.analysis);
    }

private:
    // Once the stream has failed, later reads leave their values alone, so one check at the end is
    // enough.
    void Fail() { this->stream.setstate(std::ios::failbit); }
    void All(auto&... values) { (Transfer(values), ...); }

    void Transfer(Plain auto& value) { this->Bytes(&value, sizeof value); }
    void Transfer(SoundDuck& duck) { All(duck.pathPrefix, duck.volume); }
    void Transfer(SoundTake& take) { All(take.frames, take.byteCount); }
    void Transfer(SoundParameter& parameter) {
        All(parameter.name, parameter.volumeAtZero, parameter.volumeAtOne, parameter.pitchAtZero, parameter.pitchAtOne);
    }
    void Transfer(SongAnalysis& song) {
        All(song.duration, song.bpm, song.firstDownbeat, song.beatsPerBar, song.energy, song.bass, song.treble,
            song.spectrum, song.kicks, song.accents, song.kickStrength, song.accentStrength);
    }
    // A count of 4 bytes, then the items. Strings come here too: "abc" takes 4 + 3 = 7 bytes. On
    // writing, the resize changes nothing.
    void Transfer(std::ranges::range auto& list) {
        auto count = static_cast<uint32_t>(list.size());
        Transfer(count);
        if (count > MAX_LIST_LENGTH) return Fail();
        list.resize(count);
        for (auto& item : list) Transfer(item);
    }
};

} // namespace

std::string WriteSoundRecord(const SoundInfo& info) {
    std::ostringstream stream;
    SoundInfo fields = info;
    Record(RecordWriter{stream}).Transfer(fields);
    return std::move(stream).str();
}

std::optional<std::vector<SoundInfo>> ReadSoundBank(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::error_code error;
    const uint64_t size = std::filesystem::file_size(file, error);
    if (!stream || error) return std::nullopt;

    std::vector<SoundInfo> sounds;
    for (uint64_t offset = 0; offset < size;) {
        SoundInfo& info = sounds.emplace_back();
        info.bankFile = file;
        stream.seekg(static_cast<std::streamoff>(offset));
        Record(RecordReader{stream}).Transfer(info);
        // The bus is a raw byte from the file and later indexes the mixer's volumes.
        if (!stream || static_cast<size_t>(info.bus) >= SOUND_BUS_COUNT) return std::nullopt;

        // If a record ends at 400 and has takes of 100 and 50 bytes, they lie at 400 and 500, and
        // the next record starts at 550.
        offset = static_cast<uint64_t>(stream.tellg());
        for (SoundTake& take : info.takes) {
            take.offset = offset;
            offset += take.byteCount;
        }
        if (offset > size) return std::nullopt;
    }
    return sounds;
}

std::string ReadSoundTake(const SoundInfo& info, size_t take) {
    std::ifstream stream(info.bankFile, std::ios::binary);
    std::string data(info.takes[take].byteCount, '\0');
    stream.seekg(static_cast<std::streamoff>(info.takes[take].offset));
    stream.read(data.data(), static_cast<std::streamsize>(data.size()));
    return stream ? data : std::string();
}

} // namespace pimlet
