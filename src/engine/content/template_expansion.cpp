/*
 * Works out what an object is once its templates are applied. Expand fills in the object's own
 * parameters, expands the template it uses, lays the object's keys over that, and then makes the
 * changes listed under `set` to children found by path. Nodes are not altered but rebuilt where
 * something differs, and the helpers hand back the same node when nothing does. Two static maps
 * remember results by node identity, so repeated uses share their nodes.
 */
#include "engine/content/template_expansion.h"

#include <fmt/core.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <unordered_map>

#include "engine/content/fields.h"
#include "engine/content/object_template.h"

namespace pimlet {
namespace {

// Counts steps into templates as well as steps down through children on a `set` path.
constexpr int MAX_TEMPLATE_DEPTH = 32;

// Looks only at the top level of the map, and gives back the same node when none of the keys is
// there.
Node Without(const Node& map, std::initializer_list<std::string_view> keys) {
    std::vector<Node> kept;
    for (const Node& entry : map.Entries()) {
        if (std::ranges::find(keys, entry.Key()) == keys.end()) kept.push_back(entry);
    }
    return kept.size() == map.Entries().size() ? map : map.WithEntries(kept);
}

// The children of the template come first and the added ones after them.
Node Concatenated(const Node& first, const Node& second) {
    std::vector<Node> items(first.Items().begin(), first.Items().end());
    items.insert(items.end(), second.Items().begin(), second.Items().end());
    return second.WithItems(items);
}

// Maps merge key by key, children add up, and anything else is replaced.
Node Merged(const Node& base, const Node& overrides) {
    // Lists other than `children` are replaced whole, and so is a value that is a map on one side
    // only.
    if (!base.IsMap() || !overrides.IsMap()) return overrides;
    std::vector<Node> entries(base.Entries().begin(), base.Entries().end());
    for (const Node& entry : overrides.Entries()) {
        const auto existing = std::ranges::find(entries, entry.Key(), &Node::Key);
        if (existing == entries.end()) {
            entries.push_back(entry);
        } else {
            *existing = entry.Key() == "children" ? Concatenated(*existing, entry) : Merged(*existing, entry);
        }
    }
    return overrides.WithEntries(entries);
}

// The map must already have the entry's key, because the search result is used unchecked.
// WithChanged meets this, as it has found a child in the list it replaces.
Node Replaced(const Node& map, const Node& entry) {
    std::vector<Node> entries(map.Entries().begin(), map.Entries().end());
    *std::ranges::find(entries, entry.Key(), &Node::Key) = entry;
    return map.WithEntries(entries);
}

// "$wall" alone becomes the parameter whatever its kind; inside a longer text, such as "$wall*0.8", its text.
Node SubstitutedScalar(const Node& scalar, const Node& parameters) {
    const std::string_view text = scalar.Text();
    std::string result;
    // Each turn takes either one plain character or a `$` with the letters and digits after it.
    // With a `wall` of 2, "$wall*0.8" becomes "2*0.8". A name that is no parameter stays as
    // written, and text that was put in is not searched again.
    for (size_t at = 0; at < text.size();) {
        size_t end = at + 1;
        while (text[at] == '$' && end < text.size() && std::isalnum(static_cast<unsigned char>(text[end]))) ++end;
        const Node& value = parameters[text.substr(at + 1, end - at - 1)];
        // Tests the key rather than the value, so a parameter that is present but empty still
        // counts.
        if (!value.Key().empty() && end - at == text.size()) return value.WithKey(scalar.Key());
        result += value ? value.Text() : text.substr(at, end - at);
        at = end;
    }
    return result == text ? scalar : scalar.WithText(result);
}

// What holds no parameter is shared with the template, so that its meshes are shared too.
Node Substituted(const Node& node, const Node& parameters) {
    if (node.IsScalar()) return node.Text().find('$') == std::string::npos ? node : SubstitutedScalar(node, parameters);
    std::vector<Node> children;
    bool changed = false;
    for (const Node& child : node.IsMap() ? node.Entries() : node.Items()) {
        children.push_back(Substituted(child, parameters));
        // A child that holds no parameter comes back as the very same node, so comparing
        // identities is enough to see a change.
        changed |= children.back().Identity() != child.Identity();
    }
    if (!changed) return node;
    return node.IsMap() ? node.WithEntries(children) : node.WithItems(children);
}

// Describes arguments by their keys, their nesting and the identity of each scalar. A map that was
// rebuilt round the same scalars therefore gives the same print.
std::string Fingerprint(const Node& node) {
    if (node.IsScalar()) return fmt::format("{}={};", node.Key(), node.Identity());
    std::string print = fmt::format("{}(", node.Key());
    for (const Node& child : node.IsMap() ? node.Entries() : node.Items()) print += Fingerprint(child);
    return print + ")";
}

// Uses with the same arguments get the very same node.
Node WithArguments(const Node& object, const Node& arguments) {
    const Node& defaults = object["params"];
    // Comes before the test for `params`, so arguments to a template that takes none fail as well.
    for (const Node& argument : arguments.Entries()) {
        if (defaults[argument.Key()].Key().empty()) argument.Fail("the template has no such parameter");
    }
    if (!defaults) return object;

    static std::map<std::pair<const void*, std::string>, Node> filled;
    const auto [entry, added] = filled.try_emplace({object.Identity(), Fingerprint(arguments)});
    if (added)
        entry->second = Substituted(Without(object, {"params"}), arguments ? Merged(defaults, arguments) : defaults);
    return entry->second;
}

// Declared early because Expand, ExpandedChange and WithChanged call one another.
Node Expand(const Node& object, int depth);

Node ExpandedChange(const Node& object, const Node& change, int depth);

// The object with one descendant changed, or an empty node when nothing lies on that path.
Node WithChanged(const Node& object, std::string_view path, const Node& change, int depth) {
    const size_t slash = path.find('/');
    const Node& list = object["children"];
    std::vector<Node> children(list.Items().begin(), list.Items().end());
    // The first pass looks among the object's own children by name, and the second looks for the
    // whole path inside each of them. For "arm/hand", a direct child "arm" with a "hand" in it is
    // found before a deeper "arm", even when it stands later in the list.
    for (const bool direct : {true, false}) {
        for (Node& child : children) {
            // The name may come from the child's template, so the child is expanded before it is
            // compared.
            const Node expanded = Expand(child, depth + 1);
            if (direct && expanded["name"].Or(std::string()) != path.substr(0, slash)) continue;
            const Node changed = direct && slash == path.npos
                                     ? ExpandedChange(expanded, change, depth)
                                     : WithChanged(expanded, direct ? path.substr(slash + 1) : path, change, depth + 1);
            if (!changed) continue;
            // Only the child that was changed is stored expanded; the others stay as they were
            // authored.
            child = changed;
            return Replaced(object, list.WithItems(children));
        }
    }
    return {};
}

// The entries of `set` are applied in order, each to the result of the one before, so a later path
// can reach a child as an earlier entry left it.
Node ExpandedChange(const Node& object, const Node& change, int depth) {
    Node result = Merged(object, Without(change, {"use", "with", "set"}));
    for (const Node& inner : change["set"].Entries()) {
        result = WithChanged(result, inner.Key(), inner, depth);
        if (!result) inner.Fail("the template has no such child");
    }
    return result;
}

Node Expand(const Node& authored, int depth) {
    if (!authored.IsMap()) authored.Fail("expected an object");
    if (!authored["use"] && !authored["params"] && !authored["set"]) return authored;
    // An expansion is remembered only once it is finished, so a template that uses itself keeps
    // finding nothing in the map and goes deeper until it fails here.
    if (depth > MAX_TEMPLATE_DEPTH) authored.Fail("a template uses itself");

    // Remembered, or every spawn would leave new nodes behind.
    static std::unordered_map<const void*, Node> expansions;
    if (const auto known = expansions.find(authored.Identity()); known != expansions.end()) return known->second;

    // Comes first so that `use`, `with` and `set` may hold parameters of the object itself.
    const Node object = WithArguments(authored, {});
    Node base;
    if (const Node& use = object["use"]) {
        base = Expand(WithArguments(use.As<ObjectTemplate>().Authored(), object["with"]), depth + 1);
    }
    // Without a `use` the base is empty, and the result starts from the object's own keys.
    return expansions[authored.Identity()] = ExpandedChange(base, object, depth);
}

} // namespace

// An object without `use`, `params` or `set` comes back as the same node. Children that use
// templates are left as they are unless a `set` changes them, so they need a call of their own.
Node ExpandTemplates(const Node& object) {
    return Expand(object, 0);
}

} // namespace pimlet
