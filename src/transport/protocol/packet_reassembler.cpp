#include "transport/protocol/packet_reassembler.h"

namespace nerivo {

void PacketReassembler::Initialize(uint32_t maximumTransmissionUnit, uint32_t maximumSegments,
                                   uint32_t maximumConcurrentAssemblies) {
    PacketSegmenter::Initialize(maximumTransmissionUnit, maximumSegments);
    m_maximumConcurrentAssemblies = maximumConcurrentAssemblies;
}

PacketReassembler::Outcome PacketReassembler::TryReassemble(const PacketHeader& header, ByteView chunk, Ticks now) {
    if (header.SegmentIndex >= header.SegmentCount || header.SegmentCount > MaximumSegments()) return {};
    const bool isReliable = header.Type == PacketType::ReliableSegmented;

    auto entry = m_currentSegments.find(header.SegmentId);
    bool hasPushedOut = false;
    if (entry == m_currentSegments.end()) {
        if (IsFull() && !(hasPushedOut = PushOutOldestUnreliable())) return {nullptr, true};
        entry = m_currentSegments.emplace(header.SegmentId, ResettableObjectPool<SegmentAssembly>::Rent()).first;
        entry->second->Initialize(header.SegmentCount, isReliable, now);
    } else if (!entry->second->Matches(header.SegmentCount, isReliable)) {
        m_currentSegments.erase(entry);
        return {nullptr, true};
    }

    entry->second->Add(header.SegmentIndex, chunk);
    ByteArray assembled = entry->second->TryGetAssembledSegments();
    if (assembled) m_currentSegments.erase(entry);
    return {std::move(assembled), false, hasPushedOut};
}

void PacketReassembler::RemoveExpiredSegments(Ticks now, Ticks timeout) {
    std::erase_if(m_currentSegments,
                  [&](const auto& entry) { return now - entry.second->FirstReceivedTicks() > timeout; });
}

void PacketReassembler::OnReturn() {
    m_currentSegments.clear();
    m_maximumConcurrentAssemblies = UnsetMaximumConcurrentAssemblies;
    PacketSegmenter::OnReturn();
}

bool PacketReassembler::PushOutOldestUnreliable() {
    auto oldest = m_currentSegments.end();
    for (auto entry = m_currentSegments.begin(); entry != m_currentSegments.end(); ++entry) {
        if (entry->second->IsReliable()) continue;
        if (oldest == m_currentSegments.end() ||
            entry->second->FirstReceivedTicks() < oldest->second->FirstReceivedTicks()) {
            oldest = entry;
        }
    }
    if (oldest == m_currentSegments.end()) return false;
    m_currentSegments.erase(oldest);
    return true;
}

bool PacketReassembler::IsFull() const {
    return m_maximumConcurrentAssemblies != UnsetMaximumConcurrentAssemblies &&
           m_currentSegments.size() >= m_maximumConcurrentAssemblies;
}

void PacketReassembler::SegmentAssembly::Initialize(size_t segmentCount, bool isReliable, Ticks now) {
    m_segments.resize(segmentCount);
    m_isReliable = isReliable;
    m_firstReceivedTicks = now;
}

bool PacketReassembler::SegmentAssembly::Matches(size_t segmentCount, bool isReliable) const {
    return m_segments.size() == segmentCount && m_isReliable == isReliable;
}

void PacketReassembler::SegmentAssembly::Add(size_t segmentIndex, ByteView chunk) {
    if (m_segments[segmentIndex]) return;
    m_segments[segmentIndex] = RentCopy(chunk);
    ++m_receivedCount;
    m_totalLength += chunk.size();
}

ByteArray PacketReassembler::SegmentAssembly::TryGetAssembledSegments() const {
    if (m_receivedCount < m_segments.size()) return nullptr;
    ByteArray message = RentBytes(m_totalLength);
    for (const ByteArray& chunk : m_segments) message->insert(message->end(), chunk->begin(), chunk->end());
    return message;
}

void PacketReassembler::SegmentAssembly::OnReturn() {
    m_segments.clear();
    m_receivedCount = m_totalLength = 0;
    m_firstReceivedTicks = 0;
}

} // namespace nerivo
