#pragma once
// A preference store that lives in memory only: the default of the Preferences facade, and
// the store of tests and headless runs. Nothing survives the object. Writes cannot fail.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "platform/services/PreferenceStore.h"

namespace velmora {

class MemoryPreferenceStore final : public PreferenceStore {
public:
    MemoryPreferenceStore() = default;

    bool SetInt(std::string_view key, std::int32_t value) override;
    std::int32_t GetInt(std::string_view key) const override;
    bool SetString(std::string_view key, std::string_view value) override;
    std::string GetString(std::string_view key) const override;
    bool HasKey(std::string_view key) const override;
    bool DeleteAll() override;

private:
    using Value = std::variant<std::int32_t, std::string>;

    const Value* Find(std::string_view key) const;
    void Put(std::string_view key, Value value);

    // std::less<> lets a string_view look a key up without building a string.
    std::map<std::string, Value, std::less<>> values;
};

}  // namespace velmora
