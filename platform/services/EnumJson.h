#pragma once
// JSON text of an enum value, as the game keeps it in the preference store ("Lang",
// "Language"). The text is the JSON number of the enumerator's underlying value: Language
// Russian = 1 is written "1". A number is what an engine serialiser writes for an enum field,
// and it reads back as the same value whatever the enumerators are called.
//
// Reading accepts exactly one JSON integer (surrounding JSON whitespace allowed) that fits the
// enum's underlying type; anything else (empty text, a name, "1.0", true, a number out of range,
// trailing text) gives an empty optional. Reading never throws for bad text. Pass the first and
// last enumerators to reject values the enum does not declare as well: a stored "7" must not
// become a Language that indexes past the text tables.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

namespace velmora {

template <class E>
requires std::is_enum_v<E> std::string EnumToJson(E value) {
    return nlohmann::json(static_cast<std::underlying_type_t<E>>(value)).dump();
}

// Any value of the underlying type, declared or not.
template <class E>
requires std::is_enum_v<E> std::optional<E> EnumFromJson(std::string_view text) {
    using Underlying = std::underlying_type_t<E>;
    const nlohmann::json parsed = nlohmann::json::parse(text.begin(), text.end(), nullptr,
                                                        /*allow_exceptions=*/false);
    if (parsed.is_number_unsigned()) {
        const auto number = parsed.get<std::uint64_t>();
        if (std::in_range<Underlying>(number)) return static_cast<E>(number);
    } else if (parsed.is_number_integer()) {
        const auto number = parsed.get<std::int64_t>();
        if (std::in_range<Underlying>(number)) return static_cast<E>(number);
    }
    return std::nullopt;
}

// Only values from first to last inclusive, for enums whose enumerators are contiguous.
template <class E>
requires std::is_enum_v<E> std::optional<E> EnumFromJson(std::string_view text, E first, E last) {
    const std::optional<E> value = EnumFromJson<E>(text);
    if (!value) return std::nullopt;
    using Underlying = std::underlying_type_t<E>;
    const auto number = static_cast<Underlying>(*value);
    if (number < static_cast<Underlying>(first) || number > static_cast<Underlying>(last)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace velmora
