/*
 * Turns values into bytes and back, with each Write method mirrored by a Read of the same form.
 * The writer only appends. The reader moves a view forward over the message, and its reads all
 * come down to ReadBytes or ReadVarint, which check what is left and call Fail when something does
 * not fit.
 */
#include "engine/net/wire.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

namespace pimlet {
namespace {

// A rotation travels in 32 bits: which component is the largest, and the other three in ten bits each. Those lie
// within ±1/√2, and an odd number of steps lets zero be exact.
constexpr float SMALL_COMPONENT_LIMIT = 0.70710678f;
constexpr int COMPONENT_STEPS = 511;

// A zero or non-finite rotation becomes the identity. A component of 0.5 is 0.7071 of the limit,
// or 361 steps, and travels as 872; it comes back as about 0.4995.
uint32_t PackRotation(glm::quat rotation) {
    const float length = glm::length(rotation);
    rotation = std::isfinite(length) && length > 0 ? rotation / length : glm::quat(1, 0, 0, 0);
    int largest = 0;
    for (int i = 1; i < 4; ++i) {
        if (std::abs(rotation[i]) > std::abs(rotation[largest])) largest = i;
    }
    // A quaternion and its negative are the same rotation, so the largest component can be made
    // positive and its sign left out.
    if (rotation[largest] < 0) rotation = -rotation;

    auto packed = static_cast<uint32_t>(largest);
    for (int i = 0; i < 4; ++i) {
        if (i == largest) continue;
        const float share = std::clamp(rotation[i] / SMALL_COMPONENT_LIMIT, -1.0f, 1.0f);
        packed = packed << 10 | static_cast<uint32_t>(std::lrint(share * COMPONENT_STEPS) + COMPONENT_STEPS);
    }
    return packed;
}

glm::quat UnpackRotation(uint32_t packed) {
    const auto largest = static_cast<int>(packed >> 30);
    glm::quat rotation(0, 0, 0, 0);
    // Backwards, because the component packed last lies in the lowest bits.
    for (int i = 3; i >= 0; --i) {
        if (i == largest) continue;
        const int steps = static_cast<int>(packed & 0x3FF) - COMPONENT_STEPS;
        rotation[i] = static_cast<float>(steps) / COMPONENT_STEPS * SMALL_COMPONENT_LIMIT;
        packed >>= 10;
    }
    // Follows from the unit length. Foreign bits can push the other three past it, to a sum of
    // squares near 1.5, so the root is kept from a negative number.
    rotation[largest] = std::sqrt(std::max(0.0f, 1 - glm::dot(rotation, rotation)));
    return glm::normalize(rotation);
}

} // namespace

// Seven bits a byte, lowest first, with the top bit set on all but the last: 300 becomes AC 02.
void WireWriter::WriteVarint(uint64_t value) {
    for (; value >= 0x80; value >>= 7) m_bytes.push_back(static_cast<uint8_t>(value | 0x80));
    m_bytes.push_back(static_cast<uint8_t>(value));
}

void WireWriter::WriteBlock(ByteSpan bytes) {
    WriteVarint(bytes.size());
    WriteBytes(bytes);
}

void WireWriter::WriteFixed(uint64_t value, int width) {
    for (int i = 0; i < width; ++i) m_bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Small negative numbers stay short: 0, -1, 1, -2 become 0, 1, 2, 3.
void WireWriter::Write(int64_t value) {
    WriteVarint(static_cast<uint64_t>(value) << 1 ^ static_cast<uint64_t>(value >> 63));
}

void WireWriter::Write(float value) {
    WriteFixed(std::bit_cast<uint32_t>(value), 4);
}

void WireWriter::Write(double value) {
    WriteFixed(std::bit_cast<uint64_t>(value), 8);
}

void WireWriter::Write(const std::string& text) {
    WriteCount(text.size());
    m_bytes.insert(m_bytes.end(), text.begin(), text.end());
}

void WireWriter::Write(const glm::vec2& vector) {
    (*this)(vector.x, vector.y);
}

void WireWriter::Write(const glm::vec3& vector) {
    (*this)(vector.x, vector.y, vector.z);
}

void WireWriter::Write(const glm::quat& rotation) {
    WriteFixed(PackRotation(rotation), 4);
}

// Dropping the rest makes later reads fail too. AtEnd() is then true as well, so it does not prove
// success.
void WireReader::Fail() {
    m_ok = false;
    m_bytes = {};
}

// The result is a view into the message, not a copy.
ByteSpan WireReader::ReadBytes(size_t size) {
    if (size > m_bytes.size()) {
        Fail();
        return {};
    }
    const ByteSpan taken = m_bytes.first(size);
    m_bytes = m_bytes.subspan(size);
    return taken;
}

uint64_t WireReader::ReadFixed(int width) {
    uint64_t value = 0;
    int shift = 0;
    for (const uint8_t byte : ReadBytes(static_cast<size_t>(width))) {
        value |= uint64_t{byte} << shift;
        shift += 8;
    }
    return value;
}

// Accepts one form per number. With 32 bits the fifth byte may add only four, so a group of 16 or
// more fails, as does a needless zero at the end, such as 80 00 for 0.
uint64_t WireReader::ReadVarint(int bits) {
    uint64_t value = 0;
    for (int shift = 0; shift < bits && !m_bytes.empty(); shift += 7) {
        const uint8_t byte = m_bytes.front();
        m_bytes = m_bytes.subspan(1);
        const uint64_t group = byte & 0x7Fu;
        const bool overflows = bits - shift < 7 && group >> (bits - shift) != 0;
        const bool padded = byte == 0 && shift > 0;
        if (overflows || padded) break;
        value |= group << shift;
        if (byte < 0x80) return value;
    }
    Fail();
    return 0;
}

int64_t WireReader::ReadZigZag(int bits) {
    const uint64_t value = ReadVarint(bits);
    return static_cast<int64_t>(value >> 1) ^ -static_cast<int64_t>(value & 1);
}

int32_t WireReader::ReadCount() {
    const auto count = Take<int32_t>();
    if (count >= MISSING && count <= std::ssize(m_bytes)) return count;
    Fail();
    return 0;
}

void WireReader::Read(float& value) {
    value = std::bit_cast<float>(static_cast<uint32_t>(ReadFixed(4)));
}

void WireReader::Read(double& value) {
    value = std::bit_cast<double>(ReadFixed(8));
}

void WireReader::Read(std::string& text) {
    // A missing string reads as an empty one here.
    const ByteSpan bytes = ReadBytes(static_cast<size_t>(std::max(ReadCount(), 0)));
    text.assign(bytes.begin(), bytes.end());
}

void WireReader::Read(glm::vec2& vector) {
    (*this)(vector.x, vector.y);
}

void WireReader::Read(glm::vec3& vector) {
    (*this)(vector.x, vector.y, vector.z);
}

void WireReader::Read(glm::quat& rotation) {
    rotation = UnpackRotation(static_cast<uint32_t>(ReadFixed(4)));
}

} // namespace pimlet
