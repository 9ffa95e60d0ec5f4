/*
 * Turns the compiler's type names into readable ones, whole or cut down to the bare name.
 */
#include "transport/util/type_name.h"

#include <cxxabi.h>

#include <cstdlib>

namespace nerivo {

std::string FullTypeName(const std::type_info& type) {
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr);
    // Demangling gives null on failure; the raw name then stands in.
    std::string name = demangled ? demangled : type.name();
    std::free(demangled);
    return name;
}

std::string ShortTypeName(const std::type_info& type) {
    std::string name = FullTypeName(type);
    // Cutting at '<' comes first, so a::B<c::D> gives B and not D>.
    name = name.substr(0, name.find('<'));
    const size_t scope = name.rfind("::");
    return scope == std::string::npos ? name : name.substr(scope + 2);
}

} // namespace nerivo
