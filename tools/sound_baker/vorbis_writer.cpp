/*
 * Encodes a clip as an Ogg Vorbis file in memory. Samples go through libvorbis analysis into
 * packets, the Ogg stream gathers packets into pages, and the pages are appended to m_file. The
 * Encoder's constructor writes the headers, Write may then be called repeatedly, and Finish comes
 * last because it moves the bytes out.
 */
#include "sound_baker/vorbis_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace pimlet::baker {
namespace {

constexpr float QUALITY = 0.5f;
constexpr size_t CHUNK_FRAMES = 4096;

class Encoder {
public:
    explicit Encoder(int channels) {
        vorbis_info_init(&m_info);
        vorbis_encode_init_vbr(&m_info, channels, SAMPLE_RATE, QUALITY);
        vorbis_analysis_init(&m_analysis, &m_info);
        vorbis_block_init(&m_analysis, &m_block);
        ogg_stream_init(&m_stream, 1);
        WriteHeaders();
    }

    // The libvorbis states hold pointers to one another, so a copy would point into the original
    // and clear its memory twice.
    Encoder(const Encoder&) = delete;

    ~Encoder() {
        ogg_stream_clear(&m_stream);
        vorbis_block_clear(&m_block);
        vorbis_dsp_clear(&m_analysis);
        vorbis_info_clear(&m_info);
    }

    void Write(const Clip& clip, size_t start, size_t frames) {
        float** channels = vorbis_analysis_buffer(&m_analysis, static_cast<int>(frames));
        std::copy_n(&clip.left[start], frames, channels[0]);
        if (m_info.channels == 2) std::copy_n(&clip.right[start], frames, channels[1]);
        Compress(frames);
    }

    std::string Finish() {
        // Zero frames tells libvorbis that the input has ended, which releases the last blocks.
        Compress(0);
        TakePages(ogg_stream_flush);
        return std::move(m_file);
    }

private:
    void WriteHeaders() {
        vorbis_comment comment;
        vorbis_comment_init(&comment);
        ogg_packet headers[3];
        vorbis_analysis_headerout(&m_analysis, &comment, &headers[0], &headers[1], &headers[2]);
        for (ogg_packet& header : headers) ogg_stream_packetin(&m_stream, &header);
        vorbis_comment_clear(&comment);
        // Flushing makes the audio start on a fresh page, as the Vorbis format requires.
        TakePages(ogg_stream_flush);
    }

    void Compress(size_t frames) {
        vorbis_analysis_wrote(&m_analysis, static_cast<int>(frames));
        // A chunk may complete no block, or several.
        while (vorbis_analysis_blockout(&m_analysis, &m_block) == 1) {
            ogg_packet packet;
            vorbis_analysis(&m_block, &packet);
            ogg_stream_packetin(&m_stream, &packet);
        }
        TakePages(ogg_stream_pageout);
    }

    void TakePages(int (*nextPage)(ogg_stream_state*, ogg_page*)) {
        // A page points into the stream's own memory, so its bytes are copied before the next
        // call.
        for (ogg_page page; nextPage(&m_stream, &page) != 0;) {
            m_file.append(page.header, page.header + page.header_len);
            m_file.append(page.body, page.body + page.body_len);
        }
    }

    vorbis_info m_info{};
    vorbis_dsp_state m_analysis{};
    vorbis_block m_block{};
    ogg_stream_state m_stream{};
    std::string m_file;
};

} // namespace

std::string EncodeVorbis(const Clip& clip, int channels) {
    Encoder encoder(channels);
    // A clip of 10000 frames is written as 4096, 4096 and 1808.
    for (size_t start = 0; start < clip.Frames(); start += CHUNK_FRAMES) {
        encoder.Write(clip, start, std::min(CHUNK_FRAMES, clip.Frames() - start));
    }
    return encoder.Finish();
}

} // namespace pimlet::baker
