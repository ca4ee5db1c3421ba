/*
 * Keeps integers and texts in one map, so a key has one value of one type at a time. Setters go
 * through Put and getters through Find, and a getter answers with its default when the key is
 * absent or holds the other type.
 */
#include "platform/services/MemoryPreferenceStore.h"

#include <utility>

namespace velmora {

bool MemoryPreferenceStore::SetInt(std::string_view key, std::int32_t value) {
    Put(key, value);
    return true;
}

std::int32_t MemoryPreferenceStore::GetInt(std::string_view key) const {
    const Value* value = Find(key);
    // get_if gives null on a type mismatch, so a key holding the text "5" reads as 0.
    const std::int32_t* number = value ? std::get_if<std::int32_t>(value) : nullptr;
    return number ? *number : 0;
}

bool MemoryPreferenceStore::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
    return true;
}

std::string MemoryPreferenceStore::GetString(std::string_view key) const {
    const Value* value = Find(key);
    const std::string* text = value ? std::get_if<std::string>(value) : nullptr;
    return text ? *text : std::string();
}

bool MemoryPreferenceStore::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

bool MemoryPreferenceStore::DeleteAll() {
    values.clear();
    return true;
}

const MemoryPreferenceStore::Value* MemoryPreferenceStore::Find(std::string_view key) const {
    auto found = values.find(key);
    return found == values.end() ? nullptr : &found->second;
}

void MemoryPreferenceStore::Put(std::string_view key, Value value) {
    auto found = values.find(key);
    // The key is copied only when new; an existing entry takes the new value, even of another
    // type.
    if (found == values.end()) {
        values.emplace(std::string(key), std::move(value));
    } else {
        found->second = std::move(value);
    }
}

}  // namespace velmora
