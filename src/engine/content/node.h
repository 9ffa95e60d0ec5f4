// A value in a content file: a scalar, a list or a map, which knows its file, line and field. Nodes never change and
// stay valid for as long as the process runs, so they are cheap to copy and may be kept.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pimlet {

// Bad content. Its message reads "file:line: field: what is wrong".
struct ContentError : std::runtime_error {
    using runtime_error::runtime_error;
};

class Node {
public:
    // Paths are relative to content/. Each file is read once.
    static Node Load(std::string_view path);
    static bool FileExists(std::string_view path);

    // The .yaml files in a folder of content/ and its sub-folders, sorted.
    static std::vector<std::string> FilesIn(std::string_view folder);

    static Node Parse(std::string_view yaml, std::string_view fileName = "(text)");

    // False for a key that is missing, and for a null.
    explicit operator bool() const { return m_kind != Kind::Null; }
    bool IsScalar() const { return m_kind == Kind::Scalar; }
    bool IsList() const { return m_kind == Kind::List; }
    bool IsMap() const { return m_kind == Kind::Map; }

    // A scalar's text. Fails for anything else.
    std::string_view Text() const;

    // The key that this value has in its map. An item of a list has the list's.
    std::string_view Key() const { return m_key; }

    // A list's items or a map's values, in order; nothing for a missing node. Each fails for the other kind.
    std::span<const Node> Items() const;
    std::span<const Node> Entries() const;

    // An empty node when the key is missing.
    const Node& operator[](std::string_view key) const;
    const Node& Require(std::string_view key) const;
    void AllowOnly(std::initializer_list<std::string_view> keys) const;

    // Any type that engine/content/fields.h can read.
    template <class T>
    T As() const {
        T value{};
        ReadValue(*this, value);
        return value;
    }

    template <class T>
    T Or(T fallback) const {
        if (*this) ReadValue(*this, fallback);
        return fallback;
    }

    [[noreturn]] void Fail(std::string_view problem) const;

    // "file:line".
    std::string Where() const;

    // The same for every use of one authored value, through templates too: a key for caches.
    const void* Identity() const { return m_data; }

    // New nodes that report this one's place, for filling in templates.
    Node WithKey(std::string_view key) const;
    Node WithText(std::string_view text) const;
    Node WithItems(std::span<const Node> items) const;
    Node WithEntries(std::span<const Node> entries) const;

private:
    friend class NodeParser;

    enum class Kind : uint8_t { Null, Scalar, List, Map };

    Node WithChildren(Kind kind, std::span<const Node> children) const;
    std::span<const Node> ChildrenOf(Kind kind, std::string_view expected) const;

    const void* m_data = nullptr;
    const char* m_key = "";
    const char* m_file = "";
    uint32_t m_size = 0;
    uint32_t m_line : 24 = 0;
    Kind m_kind : 8 = Kind::Null;
};

} // namespace pimlet
