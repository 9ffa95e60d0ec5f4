// Readable names of types, for log lines.
#pragma once

#include <string>
#include <typeinfo>

namespace nerivo {

std::string FullTypeName(const std::type_info& type);

// Without namespaces and template arguments.
std::string ShortTypeName(const std::type_info& type);

} // namespace nerivo
