// A reference to an authored sound by its path, such as "event:/UI/Click". In content the "event:/" may be left out.
// An unset reference plays nothing.
#pragma once

#include <string>
#include <string_view>

namespace pimlet {

class Node;

class SoundEvent {
public:
    static constexpr std::string_view SCHEME = "event:/";

    SoundEvent() = default;
    SoundEvent(const char* path) : SoundEvent(std::string_view(path)) {}
    explicit SoundEvent(std::string_view path) : m_name(path.starts_with(SCHEME) ? path.substr(SCHEME.size()) : path) {}

    explicit operator bool() const { return !m_name.empty(); }
    bool operator==(const SoundEvent&) const = default;

    // The path without its scheme.
    const std::string& Name() const { return m_name; }

private:
    std::string m_name;
};

// Fails for an event that does not exist.
void ReadValue(const Node& node, SoundEvent& event);

} // namespace pimlet
