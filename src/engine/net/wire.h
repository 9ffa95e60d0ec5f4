// The byte forms of everything that crosses the network. Both classes are called like a function with any number of
// values, so a record states its form once, for both directions:
//
//     struct Score {
//         std::string name;
//         int16_t points = 0;
//         void Serialize(auto& wire) { wire(name, points); }
//     };
//
// Bytes, bools and 16-bit integers have a fixed width, little-endian; wider integers are varints, ZigZag when signed;
// an enumeration travels as its base type. Strings and vectors start with a count. Where "missing" differs from
// "empty", use std::optional: a missing string or vector is the count -1, and any other optional has a flag in front.
// A value that a newer peer adds at the very end of a message is a Trailing: an older peer leaves it out, and one older
// still reads the message without it.
#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <vector>

#include <glm/fwd.hpp>

#include "engine/net/net_types.h"

namespace pimlet {

class NetworkManager;
class WireReader;
class WireWriter;

// Specialise with static Write and Read functions for a type that cannot have a Serialize method.
template <class T>
struct WireForm {
    static void Write(WireWriter& wire, const T& value);
    static void Read(WireReader& wire, T& value);
};

class WireWriter {
public:
    template <class... T>
    WireWriter& operator()(const T&... values) {
        (Write(values), ...);
        return *this;
    }

    void WriteVarint(uint64_t value);
    void WriteCount(size_t count) { Write(static_cast<int32_t>(count)); }
    void WriteBytes(ByteSpan bytes) { m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end()); }
    // A length and then the bytes, so that a reader can skip what it does not understand.
    void WriteBlock(ByteSpan bytes);

    ByteSpan Bytes() const { return m_bytes; }
    size_t Size() const { return m_bytes.size(); }
    void Clear() { m_bytes.clear(); }

private:
    void Write(bool value) { m_bytes.push_back(value ? 1 : 0); }
    void Write(uint8_t value) { m_bytes.push_back(value); }
    void Write(int8_t value) { m_bytes.push_back(static_cast<uint8_t>(value)); }
    void Write(uint16_t value) { WriteFixed(value, 2); }
    void Write(int16_t value) { WriteFixed(static_cast<uint16_t>(value), 2); }
    void Write(uint32_t value) { WriteVarint(value); }
    void Write(int32_t value) { Write(static_cast<int64_t>(value)); }
    void Write(uint64_t value) { WriteVarint(value); }
    void Write(int64_t value);
    void Write(float value);
    void Write(double value);
    void Write(const std::string& text);
    void Write(const glm::vec2& vector);
    void Write(const glm::vec3& vector);
    void Write(const glm::quat& rotation);
    void WriteFixed(uint64_t value, int width);

    template <class T>
    void Write(const T& value) {
        WireForm<T>::Write(*this, value);
    }

    std::vector<uint8_t> m_bytes;
};

// Reads bytes that may come from anyone. The first thing that does not fit fails the reader for good, and from then on
// it yields zeros and empty values: read a whole message, then ask Ok() once.
class WireReader {
public:
    static constexpr int32_t MISSING = -1;

    // The manager is only needed to read references to networked components.
    explicit WireReader(ByteSpan bytes, NetworkManager* network = nullptr) : m_bytes(bytes), m_network(network) {}

    template <class... T>
    WireReader& operator()(T&... values) {
        (Read(values), ...);
        return *this;
    }

    template <class T>
    T Take() {
        T value{};
        Read(value);
        return value;
    }

    uint64_t ReadVarint(int bits);
    // MISSING, or a count that the bytes left could hold.
    int32_t ReadCount();
    ByteSpan ReadBytes(size_t size);
    ByteSpan ReadBlock() { return ReadBytes(ReadVarint(32)); }

    void Fail();
    bool Ok() const { return m_ok; }
    bool AtEnd() const { return m_bytes.empty(); }
    ByteSpan Rest() const { return m_bytes; }
    NetworkManager* Network() const { return m_network; }

private:
    void Read(bool& value) { value = ReadFixed(1) == 1; }
    void Read(uint8_t& value) { value = static_cast<uint8_t>(ReadFixed(1)); }
    void Read(int8_t& value) { value = static_cast<int8_t>(ReadFixed(1)); }
    void Read(uint16_t& value) { value = static_cast<uint16_t>(ReadFixed(2)); }
    void Read(int16_t& value) { value = static_cast<int16_t>(ReadFixed(2)); }
    void Read(uint32_t& value) { value = static_cast<uint32_t>(ReadVarint(32)); }
    void Read(int32_t& value) { value = static_cast<int32_t>(ReadZigZag(32)); }
    void Read(uint64_t& value) { value = ReadVarint(64); }
    void Read(int64_t& value) { value = ReadZigZag(64); }
    void Read(float& value);
    void Read(double& value);
    void Read(std::string& text);
    void Read(glm::vec2& vector);
    void Read(glm::vec3& vector);
    void Read(glm::quat& rotation);
    uint64_t ReadFixed(int width);
    int64_t ReadZigZag(int bits);

    template <class T>
    void Read(T& value) {
        WireForm<T>::Read(*this, value);
    }

    ByteSpan m_bytes;
    NetworkManager* m_network;
    bool m_ok = true;
};

template <class T>
void WireForm<T>::Write(WireWriter& wire, const T& value) {
    if constexpr (std::is_enum_v<T>) {
        wire(static_cast<std::underlying_type_t<T>>(value));
    } else {
        // Serialize also serves reading and so cannot be const, but a writer changes nothing.
        const_cast<T&>(value).Serialize(wire);
    }
}

template <class T>
void WireForm<T>::Read(WireReader& wire, T& value) {
    if constexpr (std::is_enum_v<T>) {
        value = static_cast<T>(wire.Take<std::underlying_type_t<T>>());
    } else {
        value.Serialize(wire);
    }
}

template <class T>
struct WireForm<std::vector<T>> {
    static void Write(WireWriter& wire, const std::vector<T>& items) {
        wire.WriteCount(items.size());
        for (const T& item : items) wire(item);
    }
    static void Read(WireReader& wire, std::vector<T>& items) {
        items.clear();
        for (int32_t left = wire.ReadCount(); left > 0 && wire.Ok(); --left) items.push_back(wire.Take<T>());
    }
};

template <class T>
struct WireForm<std::optional<T>> {
    static constexpr bool COUNTED = requires(T value) { value.shrink_to_fit(); }; // a string or a vector

    static void Write(WireWriter& wire, const std::optional<T>& value) {
        if (!COUNTED) wire(!value.has_value());
        if (COUNTED && !value) wire(WireReader::MISSING);
        if (value) wire(*value);
    }
    static void Read(WireReader& wire, std::optional<T>& value) {
        value.reset();
        WireReader ahead = wire;
        const bool missing = COUNTED ? ahead.ReadCount() == WireReader::MISSING : ahead.Take<bool>();
        if (missing || !COUNTED) wire = ahead;
        if (!missing) value = wire.Take<T>();
    }
};

// The last value of a message, which older peers neither send nor read. Empty when the message ends before it.
template <class T>
struct Trailing {
    std::optional<T> value;
};

template <class T>
struct WireForm<Trailing<T>> {
    static void Write(WireWriter& wire, const Trailing<T>& trailing) {
        if (trailing.value) wire(*trailing.value);
    }
    static void Read(WireReader& wire, Trailing<T>& trailing) {
        trailing.value.reset();
        if (!wire.AtEnd()) trailing.value = wire.Take<T>();
    }
};

} // namespace pimlet
