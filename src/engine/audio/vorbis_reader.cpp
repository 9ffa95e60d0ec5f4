/*
 * Lets vorbisfile decode from a string in memory, through callbacks that stand in for a file. The
 * constructor opens the stream, and Seek and Read then work on the decoder's one shared position.
 * If opening fails the decoder is dropped, and a null decoder makes both of them do nothing.
 */
#include "engine/audio/vorbis_reader.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>

namespace pimlet {

struct VorbisReader::Decoder {
    std::string data;
    size_t cursor = 0;
    OggVorbis_File file{};

    static size_t Read(void* target, size_t size, size_t count, void* source) {
        auto& self = *static_cast<Decoder*>(source);
        // copy takes no more than is left, and would throw if the cursor lay past the end, which
        // the clamp in Seek rules out.
        const size_t copied = self.data.copy(static_cast<char*>(target), size * count, self.cursor);
        self.cursor += copied;
        return copied / size;
    }

    static int Seek(void* source, ogg_int64_t offset, int origin) {
        auto& self = *static_cast<Decoder*>(source);
        if (origin == SEEK_CUR) offset += Tell(source);
        // An offset of 0 from the end gives the size of the data, which is how the library learns
        // it.
        if (origin == SEEK_END) offset += std::ssize(self.data);
        self.cursor = static_cast<size_t>(std::clamp<ogg_int64_t>(offset, 0, std::ssize(self.data)));
        return 0;
    }

    static long Tell(void* source) { return static_cast<long>(static_cast<Decoder*>(source)->cursor); }
};

VorbisReader::VorbisReader(std::string data) : m_decoder(std::make_unique<Decoder>()) {
    // The data must be in place first, since opening already reads through the callbacks. There is
    // no close callback because the decoder owns the string.
    m_decoder->data = std::move(data);
    const ov_callbacks callbacks{Decoder::Read, Decoder::Seek, nullptr, Decoder::Tell};
    if (ov_open_callbacks(m_decoder.get(), &m_decoder->file, nullptr, 0, callbacks) != 0) m_decoder.reset();
}

VorbisReader::~VorbisReader() {
    // Must run before m_decoder is destroyed, as the library's state lies inside it.
    if (m_decoder) ov_clear(&m_decoder->file);
}

void VorbisReader::Seek(int64_t frame) {
    if (m_decoder) ov_pcm_seek(&m_decoder->file, std::min<int64_t>(frame, ov_pcm_total(&m_decoder->file, -1)));
}

std::vector<int16_t> VorbisReader::Read(size_t frames) {
    if (!m_decoder) return {};
    constexpr int IS_BIG_ENDIAN = std::endian::native == std::endian::big, IS_SIGNED = 1;

    std::vector<int16_t> samples(frames * static_cast<size_t>(ov_info(&m_decoder->file, -1)->channels));
    size_t filled = 0;
    // One ov_read often returns less than was asked for, so it is repeated until the buffer is
    // full.
    while (filled < samples.size()) {
        const auto room = static_cast<int>((samples.size() - filled) * sizeof(int16_t));
        const long bytes = ov_read(&m_decoder->file, reinterpret_cast<char*>(&samples[filled]), room, IS_BIG_ENDIAN,
                                   sizeof(int16_t), IS_SIGNED, nullptr);
        // 0 is the end and a negative value an error. Either ends the read, and what was decoded
        // before it is kept.
        if (bytes <= 0) break;
        filled += static_cast<size_t>(bytes) / sizeof(int16_t);
    }
    samples.resize(filled);
    return samples;
}

} // namespace pimlet
