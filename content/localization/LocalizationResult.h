#pragma once
// The outcome of reading a text table: the table, or the text of what was wrong with the file
// (every fault found, one per line, each naming the file). The caller decides whether to log it.

#include <cassert>
#include <optional>
#include <string>
#include <utility>

namespace velmora {

template <class T>
class LocalizationResult {
public:
    static LocalizationResult Success(T value) {
        LocalizationResult result;
        result.value.emplace(std::move(value));
        return result;
    }
    static LocalizationResult Failure(std::string error) {
        assert(!error.empty() && "a failed table load must say what went wrong");
        LocalizationResult result;
        result.error = std::move(error);
        return result;
    }

    bool Ok() const { return value.has_value(); }

    // Valid only when Ok().
    const T& Value() const& {
        assert(Ok() && "Value() of a failed table load");
        return *value;
    }
    T&& Value() && {
        assert(Ok() && "Value() of a failed table load");
        return std::move(*value);
    }

    // Empty when Ok().
    const std::string& Error() const { return error; }

private:
    LocalizationResult() = default;

    std::optional<T> value;
    std::string error;
};

}  // namespace velmora
