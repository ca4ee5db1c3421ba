#pragma once
// The one carrier of errors from reading, opening and parsing: a value, or a Failure that says
// what went wrong and where (the file, the file and the key, an object's path). Files, archives,
// transfers and data files fail for reasons outside the program's control, so these calls return
// the failure to the caller, which decides what to show, log or retry; they never throw and
// never log on their own.
//
// A function made of several such calls passes the first failure on with VELMORA_TRY, so the
// path that works reads straight down:
//
//     Result<Manifest> ReadManifest(const std::filesystem::path& file) {
//         VELMORA_TRY_ASSIGN(text, ReadWhole(file));
//         VELMORA_TRY(CheckSignature(text));
//         return ParseManifest(text, file.string());
//     }
//
// A read that always yields a value (defaults standing in for what could not be read) keeps
// that value beside the list of Failures it stepped over (see Settings.h); a Failure is the same
// either way.

#include <cassert>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace velmora {

// What went wrong, and where.
class Failure {
public:
    // A failure whose text says everything, its place included when it has one.
    explicit Failure(std::string text) : text(std::move(text)) {
        assert(!this->text.empty() && "a failure needs a text that says what went wrong");
    }
    // A failure whose text names place in its own words ("The store \"a.db\" is not a file").
    Failure(std::string text, std::string place) : Failure(std::move(text)) {
        this->place = std::move(place);
    }
    // A failure at place (a file, "file: key", an object's path): its text is "<place>: <what>".
    static Failure At(std::string place, std::string_view what) {
        assert(!place.empty() && "a failure at a place needs the place");
        Failure failure(place + ": " + std::string(what));
        failure.place = std::move(place);
        return failure;
    }

    // The whole message, as it is shown or logged.
    const std::string& Text() const { return text; }
    // Where it happened; empty when the text names no place of its own.
    const std::string& Place() const { return place; }

    // The same failure seen from the place that holds it (the file around a field's path):
    // "<outer>: <text>", at "<outer>: <place>".
    Failure Within(std::string_view outer) const {
        Failure failure(std::string(outer) + ": " + text);
        failure.place = place.empty() ? std::string(outer) : std::string(outer) + ": " + place;
        return failure;
    }

private:
    std::string text;
    std::string place;
};

template <typename T>
class [[nodiscard]] Result {
public:
    // A failed result; implicit, so that `return failure;` and VELMORA_TRY read plainly.
    Result(velmora::Failure failure) : state(std::move(failure)) {}

    static Result Success(T value) { return Result(std::in_place_index<0>, std::move(value)); }
    // A failure whose text names its place itself.
    static Result Failure(std::string text) { return velmora::Failure(std::move(text)); }
    // A failure at place: "<place>: <what>".
    static Result FailureAt(std::string place, std::string_view what) {
        return velmora::Failure::At(std::move(place), what);
    }

    bool Ok() const { return state.index() == 0; }
    explicit operator bool() const { return Ok(); }

    // The value; only when Ok().
    const T& Value() const& {
        assert(Ok() && "Value() of a failed result");
        return std::get<0>(state);
    }
    T& Value() & {
        assert(Ok() && "Value() of a failed result");
        return std::get<0>(state);
    }
    T&& Value() && {
        assert(Ok() && "Value() of a failed result");
        return std::get<0>(std::move(state));
    }

    // Why it failed, the whole text; empty when Ok().
    const std::string& Error() const { return Ok() ? NoText() : Problem().Text(); }
    // The failure; only when !Ok().
    const velmora::Failure& Problem() const {
        assert(!Ok() && "Problem() of a result that holds its value");
        return std::get<1>(state);
    }

private:
    template <typename... Arguments>
    explicit Result(std::in_place_index_t<0> index, Arguments&&... arguments)
        : state(index, std::forward<Arguments>(arguments)...) {}
    static const std::string& NoText() {
        static const std::string none;
        return none;
    }

    std::variant<T, velmora::Failure> state;
};

// The result of a call that yields nothing but success or the reason it failed.
class [[nodiscard]] Status {
public:
    // A failed status; implicit, like Result's.
    Status(velmora::Failure failure) : failure(std::move(failure)) {}

    static Status Success() { return Status(); }
    // A failure whose text names its place itself.
    static Status Failure(std::string text) { return velmora::Failure(std::move(text)); }
    // A failure at place: "<place>: <what>".
    static Status FailureAt(std::string place, std::string_view what) {
        return velmora::Failure::At(std::move(place), what);
    }

    bool Ok() const { return !failure.has_value(); }
    explicit operator bool() const { return Ok(); }
    // Why it failed, the whole text; empty when Ok().
    const std::string& Error() const {
        static const std::string none;
        return failure ? failure->Text() : none;
    }
    // The failure; only when !Ok().
    const velmora::Failure& Problem() const {
        assert(!Ok() && "Problem() of a status that succeeded");
        return *failure;
    }

private:
    Status() = default;

    std::optional<velmora::Failure> failure;
};

}  // namespace velmora

#define VELMORA_TRY_JOIN_(a, b) a##b
#define VELMORA_TRY_NAME_(line) VELMORA_TRY_JOIN_(velmoraTried, line)

// Returns the failure of a Result or Status from the enclosing function (which returns a Result
// or a Status), and goes on when it succeeded.
#define VELMORA_TRY(expression)                                \
    do {                                                       \
        auto&& velmoraTried = (expression);                    \
        if (!velmoraTried.Ok()) return velmoraTried.Problem(); \
    } while (false)

// Declares name, holding the value of a successful Result, or returns its failure from the
// enclosing function.
#define VELMORA_TRY_ASSIGN(name, expression)                                             \
    auto VELMORA_TRY_NAME_(__LINE__) = (expression);                                     \
    if (!VELMORA_TRY_NAME_(__LINE__).Ok()) return VELMORA_TRY_NAME_(__LINE__).Problem(); \
    auto name = std::move(VELMORA_TRY_NAME_(__LINE__)).Value()
