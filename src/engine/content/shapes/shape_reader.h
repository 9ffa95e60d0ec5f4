// Reads the shape of one entry of a `parts:` list. The many shapes that content can name come down to a few kinds.
#pragma once

#include <optional>
#include <string_view>

#include "engine/content/shapes/shape.h"

namespace pimlet {

class Node;

struct AuthoredShape {
    Shape shape;
    Mat4 orientation{1}; // how the kind is turned to give the shape that was named
};

// Whether the key names a shape, or is an option of the shape that the entry names.
bool IsShapeKey(const Node& entry, std::string_view key);

// Nothing when the entry names no shape.
std::optional<AuthoredShape> ReadShape(const Node& entry);

} // namespace pimlet
