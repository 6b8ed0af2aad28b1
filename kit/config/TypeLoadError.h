#pragma once

#include <stdexcept>

namespace kit {

// Raised when a config asset is asked for by a type that was not loaded.
class TypeLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace kit
