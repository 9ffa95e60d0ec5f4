// Collects the chunks of one connection's long messages, in whatever order they come.
#pragma once

#include <unordered_map>

#include "transport/io/ticks.h"
#include "transport/protocol/packet_segmenter.h"

namespace nerivo {

class PacketReassembler final : public PacketSegmenter {
public:
    static constexpr uint32_t UnsetMaximumConcurrentAssemblies = 0;

    struct Outcome {
        ByteArray Assembled; // The whole message, once its last chunk is in.
        bool IsProtocolViolation = false;
        bool HasPushedOut = false; // An unfinished unreliable message made room for this one.
    };

    void Initialize(uint32_t maximumTransmissionUnit, uint32_t maximumSegments, uint32_t maximumConcurrentAssemblies);

    // A chunk with impossible numbers is ignored. One that contradicts its message is a violation. One that opens a
    // message when all places are taken pushes out the unreliable message that began longest ago: on a lossy line many
    // of those never finish, and would otherwise hold their places until they expire. Reliable ones keep theirs, as the
    // peer sends them again; only one too many of those is a violation.
    Outcome TryReassemble(const PacketHeader& header, ByteView chunk, Ticks now);

    void RemoveExpiredSegments(Ticks now, Ticks timeout);
    size_t OpenAssemblies() const { return m_currentSegments.size(); }

    void OnReturn() override;

private:
    class SegmentAssembly final : public IPoolResettable {
    public:
        void Initialize(size_t segmentCount, bool isReliable, Ticks now);
        bool Matches(size_t segmentCount, bool isReliable) const;
        Ticks FirstReceivedTicks() const { return m_firstReceivedTicks; }
        bool IsReliable() const { return m_isReliable; }
        void Add(size_t segmentIndex, ByteView chunk);
        ByteArray TryGetAssembledSegments() const;
        void OnReturn() override;

    private:
        std::vector<ByteArray> m_segments;
        size_t m_receivedCount = 0;
        size_t m_totalLength = 0;
        Ticks m_firstReceivedTicks = 0;
        bool m_isReliable = false;
    };

    bool IsFull() const;
    bool PushOutOldestUnreliable();

    uint32_t m_maximumConcurrentAssemblies = UnsetMaximumConcurrentAssemblies;
    std::unordered_map<uint16_t, Pooled<SegmentAssembly>> m_currentSegments;
};

} // namespace nerivo
