#pragma once

#include <stdexcept>

namespace kit {

// Raised when a second config asset of the same concrete type is loaded.
class DuplicateConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace kit
