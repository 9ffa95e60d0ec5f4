/*
 * Turns the authored list of actions into an ActionMap: Load reads the fields of each item, and
 * AddBindings appends its `bind` elements with sign 1 and its `negative` ones with sign -1.
 */
#include "engine/input/action_map.h"

#include "engine/content/fields.h"

namespace pimlet {
namespace {

void AddBindings(ActionMap::Action& action, const Node& names, float sign, float mouseScale) {
    for (const Node& name : names.Items()) {
        const auto element = InputElement::Named(name.Text());
        if (!element) name.Fail("there is no such key, button or axis");
        const bool isMouseMovement = element == MouseAxis::X || element == MouseAxis::Y;
        // Only mouse movement takes mouseScale: at 0.5, the mouse's X under `negative` gets -0.5,
        // while a key there gets -1.
        action.bindings.push_back({*element, isMouseMovement ? sign * mouseScale : sign});
    }
}

} // namespace

ActionMap ActionMap::Load(std::string_view path) {
    const Node file = Node::Load(path);
    std::vector<Action> actions;
    for (const Node& authored : file.Items()) {
        authored.AllowOnly({"id", "name", "bind", "negative", "mouseScale"});
        Action action{.id = authored["id"].Or(-1), .name = authored.Require("name").As<std::string>()};
        const float mouseScale = authored["mouseScale"].Or(1.0f);
        AddBindings(action, authored["bind"], 1, mouseScale);
        AddBindings(action, authored["negative"], -1, mouseScale);
        actions.push_back(std::move(action));
    }
    return ActionMap(std::move(actions));
}

} // namespace pimlet
