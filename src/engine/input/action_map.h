// Which keys, buttons and sticks feed which action. Authored in content/input/actions.yaml.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/elements.h"

namespace pimlet {

class ActionMap {
public:
    struct Binding {
        InputElement element;
        float scale = 1;
    };

    struct Action {
        int id = -1; // -1 for an action known by name only
        std::string name;
        std::vector<Binding> bindings;
    };

    ActionMap() = default;
    explicit ActionMap(std::vector<Action> actions) : m_actions(std::move(actions)) {}

    static ActionMap Load(std::string_view path);

    const std::vector<Action>& Actions() const { return m_actions; }

private:
    std::vector<Action> m_actions;
};

} // namespace pimlet
