/*
 * Reads insets and sprites from content nodes.
 */
#include "engine/canvas/canvas_fields.h"

#include "engine/base/application.h"
#include "engine/canvas/text/inline_sprite.h"

namespace pimlet {

void ReadValue(const Node& node, Insets& value) {
    if (node.IsList() && node.Items().size() == 4) {
        const auto sides = node.As<Vec4>();
        value = {sides[0], sides[1], sides[2], sides[3]};
    } else {
        const auto pairs = node.As<Vec2>();
        // The first number serves left and right, the second top and bottom: [8, 4] becomes 8, 8,
        // 4, 4.
        value = {pairs.x, pairs.x, pairs.y, pairs.y};
    }
}

void ReadValue(const Node& node, Sprite& value) {
    value = Sprite::Symbol(node.As<std::string>());
    // A headless run accepts the name without looking up the icon.
    if (value && !Application::IsHeadless() && !InlineSprite::Exists(value.symbol)) node.Fail("there is no such icon");
}

} // namespace pimlet
