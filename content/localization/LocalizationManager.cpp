#include "content/localization/LocalizationManager.h"

#include <optional>

#include "content/SaveManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/EnumJson.h"
#include "platform/services/Preferences.h"

namespace velmora {

void LocalizationManager::OnCreate() {
    if (!RegisterSingle(single, this)) return;
    const std::string_view key = SaveManager::languageKey;
    if (!Preferences::HasKey(key)) {
        Preferences::SetString(key, EnumToJson(currentLanguage));
        return;
    }
    const std::optional<Language> saved =
        EnumFromJson<Language>(Preferences::GetString(key), Language::English, Language::Russian);
    if (saved) {
        currentLanguage = *saved;
    } else {
        // "Lang" decides the language at every menu start; this one only seeds the first.
        Log::Error("Language is not a language, the configured one is kept");
    }
}

void LocalizationManager::CreateLocalizationData() {
    // "Lang" is read (and created on a first start) even before the component exists, so the
    // defaults of a menu start are complete either way.
    const Language saved = SaveManager::LoadLang();
    if (single) single->currentLanguage = saved;
}

Language LocalizationManager::CurrentLanguage() {
    return single ? single->currentLanguage : SaveManager::LoadLang();
}

}  // namespace velmora
