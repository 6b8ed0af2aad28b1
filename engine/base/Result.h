#pragma once

#include <optional>
#include <string>
#include <utility>

namespace engine {

// A value or the reason there is none. Everything that can fail to load is made by a factory
// returning one of these, never by a throwing constructor.
template <class T> class Result {
public:
    Result(T value) : value(std::move(value)) {}
    static Result Fail(std::string why) { return Result(std::move(why), 0); }

    bool Ok() const { return value.has_value(); }
    explicit operator bool() const { return Ok(); }
    T& Value() { return *value; }
    const T& Value() const { return *value; }
    T* operator->() { return &*value; }
    const T* operator->() const { return &*value; }
    T& operator*() { return *value; }
    const std::string& Error() const { return error; }

private:
    Result(std::string why, int) : error(std::move(why)) {}
    std::optional<T> value;
    std::string error;
};

} // namespace engine
