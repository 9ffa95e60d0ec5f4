// Decodes an Ogg Vorbis take that lies in memory.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pimlet {

class VorbisReader {
public:
    // Data that cannot be decoded reads as a sound of no length.
    explicit VorbisReader(std::string data);
    ~VorbisReader();

    void Seek(int64_t frame);
    // Up to `frames` frames with their channels interleaved; fewer at the end.
    std::vector<int16_t> Read(size_t frames);

private:
    struct Decoder;
    std::unique_ptr<Decoder> m_decoder;
};

} // namespace pimlet
