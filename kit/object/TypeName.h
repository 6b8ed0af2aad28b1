#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

namespace kit {

// The readable full name of a type ("game::Level"), as the kit's error messages name types.
inline std::string FullTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}
template <class T> std::string FullTypeName() {
    return FullTypeName(typeid(T));
}

// The name without its namespaces ("Level").
inline std::string ShortTypeName(const std::type_info& type) {
    std::string full = FullTypeName(type);
    std::size_t colons = full.rfind("::");
    return colons == std::string::npos ? full : full.substr(colons + 2);
}
template <class T> std::string ShortTypeName() {
    return ShortTypeName(typeid(T));
}

} // namespace kit
