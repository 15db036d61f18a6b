#pragma once
// Short, human-readable names of C++ types for diagnostics.
#include <string>
#include <typeinfo>

namespace gv {

// Demangled name without namespaces or template arguments' namespaces ("ISaveService").
std::string ShortTypeName(const std::type_info& type);

template <class T>
std::string ShortTypeName() {
    return ShortTypeName(typeid(T));
}

}  // namespace gv
