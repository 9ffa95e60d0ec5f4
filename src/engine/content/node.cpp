/*
 * Parses YAML into nodes whose text and children live in one process-wide store. NodeParser
 * descends recursively through libyaml's events, and the With functions copy a node and point it
 * at interned text or at an array in the store's memory. Nothing in the store is freed during the
 * run, which is why a Node can get by with plain pointers. Load keeps the root of each parsed file
 * under its path, and the accessors turn a wrong kind into a ContentError that names the place.
 */
#include "engine/content/node.h"

#include <fmt/format.h>
#include <yaml.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory_resource>
#include <mutex>
#include <unordered_set>

#include "engine/base/application.h"

namespace pimlet {
namespace {

// Everything that was ever parsed. Content does not change, so this outlasts a restart of the game, and scenes are
// parsed into it from another thread.
struct Store {
    // Recursive, because Load holds it while parsing, and parsing locks it again to intern text
    // and to allocate children.
    std::recursive_mutex mutex;
    // Holds the arrays of children. It releases nothing before its own destruction, so pointers
    // into it stay good.
    std::pmr::monotonic_buffer_resource memory;
    // A rehash of this set does not move its strings, so the pointers that Intern returns stay
    // valid. Equal texts share one pointer, which ParseMap relies on.
    std::unordered_set<std::string> texts;
    std::map<std::string, Node, std::less<>> files;
};

Store& TheStore() {
    static Store store;
    return store;
}

const char* Intern(std::string_view text) {
    const std::scoped_lock lock(TheStore().mutex);
    return TheStore().texts.emplace(text).first->c_str();
}

} // namespace

// Turns libyaml's stream of events into nodes.
class NodeParser {
public:
    // The parser keeps a pointer to the text and does not copy it, so the text must outlive the
    // parser. An empty view may have a null pointer, which libyaml does not accept, hence the "".
    NodeParser(std::string_view yaml, std::string_view fileName) : m_file(Intern(fileName)) {
        yaml_parser_initialize(&m_parser);
        yaml_parser_set_input_string(&m_parser, reinterpret_cast<const yaml_char_t*>(yaml.empty() ? "" : yaml.data()),
                                     yaml.size());
    }

    ~NodeParser() {
        yaml_event_delete(&m_event);
        yaml_parser_delete(&m_parser);
    }

    // The first event opens the stream and the second opens a document. An empty file has no
    // document and gives a null node. Only the first document is read.
    Node ParseDocument() {
        Advance();
        return Advance() == YAML_DOCUMENT_START_EVENT && Advance() ? ParseValue("") : Here("");
    }

private:
    yaml_event_type_t Advance() {
        // This frees the text and anchor of the previous event, so callers must have copied what
        // they need before they advance. The first call finds a zeroed event, which is fine to
        // delete.
        yaml_event_delete(&m_event);
        if (yaml_parser_parse(&m_parser, &m_event)) return m_event.type;
        throw ContentError(fmt::format("{}:{}: {}", m_file, m_parser.problem_mark.line + 1, m_parser.problem));
    }

    Node Here(const char* key) const {
        Node node;
        node.m_file = m_file;
        node.m_line = m_event.start_mark.line + 1;
        node.m_key = key;
        return node;
    }

    // Expects the value's first event to be current, and returns with its last one current. The
    // caller advances from there.
    Node ParseValue(const char* key) {
        const Node place = Here(key);
        const auto& data = m_event.data;
        switch (m_event.type) {
            case YAML_SCALAR_EVENT: return Anchored(data.scalar.anchor, [&] { return ParseScalar(place); });
            case YAML_SEQUENCE_START_EVENT:
                return Anchored(data.sequence_start.anchor, [&] { return ParseList(place); });
            case YAML_MAPPING_START_EVENT: return Anchored(data.mapping_start.anchor, [&] { return ParseMap(place); });
            default: break;
        }
        // Besides the three kinds above, only an alias can stand where a value is expected.
        const auto anchor = m_anchors.find(reinterpret_cast<const char*>(data.alias.anchor));
        if (anchor == m_anchors.end()) place.Fail("unknown alias");
        // An alias shares the data of the anchored value and reports its line, but takes the key
        // of the place where it is used.
        return anchor->second.WithKey(key);
    }

    Node Anchored(const yaml_char_t* anchor, auto parse) {
        if (!anchor) return parse();
        // The name is copied first, because parsing a list or map advances and frees the event
        // that holds it. The anchor is stored only once its value is complete, so a value cannot
        // contain itself.
        const std::string name = reinterpret_cast<const char*>(anchor);
        return m_anchors[name] = parse();
    }

    Node ParseScalar(const Node& place) const {
        const auto& scalar = m_event.data.scalar;
        const std::string_view text(reinterpret_cast<const char*>(scalar.value), scalar.length);
        // Only unquoted text can be null. A quoted "null" or "" remains a scalar.
        const bool null = scalar.style == YAML_PLAIN_SCALAR_STYLE && (text.empty() || text == "~" || text == "null");
        return null ? place : place.WithText(text);
    }

    Node ParseList(const Node& place) {
        std::vector<Node> items;
        while (Advance() != YAML_SEQUENCE_END_EVENT) items.push_back(ParseValue(place.m_key));
        return place.WithItems(items);
    }

    Node ParseMap(const Node& place) {
        std::vector<Node> entries;
        // Keys are interned, so comparing addresses is enough to find a repeated one.
        std::unordered_set<const char*> keys;
        while (Advance() != YAML_MAPPING_END_EVENT) {
            const Node keyNode = ParseValue(place.m_key);
            // Text() fails for a key that is null, a list or a map.
            const char* key = keyNode.Text().data();
            if (!keys.insert(key).second) keyNode.WithKey(key).Fail("given twice");
            Advance();
            entries.push_back(ParseValue(key));
        }
        return place.WithEntries(entries);
    }

    const char* m_file;
    yaml_parser_t m_parser{};
    yaml_event_t m_event{};
    std::map<std::string, Node> m_anchors;
};

Node Node::Load(std::string_view path) {
    Store& store = TheStore();
    // Held through reading and parsing, so a second thread that wants the same file waits and then
    // finds it stored.
    const std::scoped_lock lock(store.mutex);
    if (const auto known = store.files.find(path); known != store.files.end()) return known->second;

    const std::string name = fmt::format("content/{}", path);
    std::ifstream file(Application::ContentDir() / path, std::ios::binary);
    if (!file) throw ContentError(name + ": cannot be read");
    // The right side is evaluated first, so a file that fails to parse leaves no entry behind.
    return store.files[std::string(path)] = Parse(std::string(std::istreambuf_iterator(file), {}), name);
}

bool Node::FileExists(std::string_view path) {
    return std::filesystem::is_regular_file(Application::ContentDir() / path);
}

std::vector<std::string> Node::FilesIn(std::string_view folder) {
    std::vector<std::string> files;
    // With an error code, a folder that does not exist gives an empty list and no exception.
    std::error_code missing;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(Application::ContentDir() / folder, missing)) {
        if (entry.path().extension() != ".yaml") continue;
        files.push_back(entry.path().lexically_relative(Application::ContentDir()));
    }
    // The order in which a directory is walked is unspecified; sorting makes it the same
    // everywhere.
    std::ranges::sort(files);
    return files;
}

Node Node::Parse(std::string_view yaml, std::string_view fileName) {
    return NodeParser(yaml, fileName).ParseDocument();
}

std::string_view Node::Text() const {
    if (!IsScalar()) Fail("expected a single value");
    return {static_cast<const char*>(m_data), m_size};
}

std::span<const Node> Node::ChildrenOf(Kind kind, std::string_view expected) const {
    // A null node passes for either kind and gives an empty span, so optional lists and maps need
    // no check by the caller.
    if (*this && m_kind != kind) Fail(expected);
    return {static_cast<const Node*>(m_data), m_size};
}

std::span<const Node> Node::Items() const {
    return ChildrenOf(Kind::List, "expected a list");
}
std::span<const Node> Node::Entries() const {
    return ChildrenOf(Kind::Map, "expected a map of fields");
}

const Node& Node::operator[](std::string_view key) const {
    // Static, because the result is returned by reference.
    static const Node MISSING;
    for (const Node& entry : Entries()) {
        if (entry.m_key == key) return entry;
    }
    return MISSING;
}

const Node& Node::Require(std::string_view key) const {
    const Node& value = (*this)[key];
    // The error is raised on the map under the missing key's name, since an absent value has no
    // file or line of its own.
    if (!value) WithKey(key).Fail("is missing");
    return value;
}

void Node::AllowOnly(std::initializer_list<std::string_view> keys) const {
    for (const Node& entry : Entries()) {
        if (std::ranges::find(keys, entry.Key()) != keys.end()) continue;
        entry.Fail(fmt::format("no such field; there are: {}", fmt::join(keys, ", ")));
    }
}

void Node::Fail(std::string_view problem) const {
    throw ContentError(fmt::format("{}: {}{}{}", Where(), m_key, *m_key ? ": " : "", problem));
}

std::string Node::Where() const {
    // The line is a bit-field, which cannot bind to the references that fmt takes, so a copy is
    // passed.
    return fmt::format("{}:{}", m_file, uint32_t{m_line});
}

Node Node::WithKey(std::string_view key) const {
    Node node = *this;
    node.m_key = Intern(key);
    return node;
}

Node Node::WithText(std::string_view text) const {
    Node node = *this;
    node.m_kind = Kind::Scalar;
    node.m_data = Intern(text);
    node.m_size = static_cast<uint32_t>(text.size());
    return node;
}

Node Node::WithItems(std::span<const Node> items) const {
    return WithChildren(Kind::List, items);
}
Node Node::WithEntries(std::span<const Node> entries) const {
    return WithChildren(Kind::Map, entries);
}

Node Node::WithChildren(Kind kind, std::span<const Node> children) const {
    const std::scoped_lock lock(TheStore().mutex);
    // The memory is raw, so the nodes are constructed in it and not assigned. The copy is shallow:
    // grandchildren stay shared with the originals.
    auto* copies = static_cast<Node*>(TheStore().memory.allocate(children.size_bytes(), alignof(Node)));
    std::ranges::uninitialized_copy(children, std::span(copies, children.size()));

    Node node = *this;
    node.m_kind = kind;
    node.m_data = copies;
    node.m_size = static_cast<uint32_t>(children.size());
    return node;
}

} // namespace pimlet
