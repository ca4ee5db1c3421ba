#pragma once
// Results of I/O: a value or the text of what went wrong. Files, archives and transfers fail
// for reasons outside the program's control, so these calls return the failure to the caller,
// which decides what to show or retry; they never throw and never log on their own.

#include <cassert>
#include <optional>
#include <string>
#include <utility>

namespace velmora {

template <typename T>
class [[nodiscard]] IoResult {
public:
    static IoResult Success(T value) {
        IoResult result;
        result.value.emplace(std::move(value));
        return result;
    }
    static IoResult Failure(std::string error) {
        assert(!error.empty() && "a failure needs a text that says what went wrong");
        IoResult result;
        result.error = std::move(error);
        return result;
    }

    bool Ok() const { return value.has_value(); }
    explicit operator bool() const { return Ok(); }

    // The value; only when Ok().
    const T& Value() const {
        assert(Ok() && "Value() of a failed result");
        return *value;
    }
    T& Value() {
        assert(Ok() && "Value() of a failed result");
        return *value;
    }
    // Why it failed; empty when Ok().
    const std::string& Error() const { return error; }

private:
    IoResult() = default;

    std::optional<T> value;
    std::string error;
};

// The result of an I/O call that yields nothing but success or the reason it failed.
class [[nodiscard]] IoStatus {
public:
    static IoStatus Success() { return IoStatus(); }
    static IoStatus Failure(std::string error) {
        assert(!error.empty() && "a failure needs a text that says what went wrong");
        IoStatus status;
        status.error = std::move(error);
        return status;
    }

    bool Ok() const { return error.empty(); }
    explicit operator bool() const { return Ok(); }
    const std::string& Error() const { return error; }

private:
    IoStatus() = default;

    std::string error;
};

}  // namespace velmora
