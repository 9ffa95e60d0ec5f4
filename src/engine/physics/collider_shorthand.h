// The `collider:` key of an authored object, which docs/physics.md describes.
#pragma once

namespace pimlet {

class Node;
class ObjectBuilder;

void AddAuthoredColliders(ObjectBuilder& builder, const Node& value);

} // namespace pimlet
