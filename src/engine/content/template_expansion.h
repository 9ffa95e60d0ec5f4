// Works out what an authored object says once its template, parameters and overrides are filled in.
#pragma once

#include "engine/content/node.h"

namespace pimlet {

// The object without `use`, `with`, `params` and `set`. Its children are expanded when their turn comes.
Node ExpandTemplates(const Node& object);

} // namespace pimlet
