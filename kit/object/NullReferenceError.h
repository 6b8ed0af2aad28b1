#pragma once

#include <stdexcept>

namespace kit {

// Raised by the resource loader when a resource is missing or is not of the asked type; the
// message names the type and the path. Callers are not expected to catch it.
class NullReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace kit
