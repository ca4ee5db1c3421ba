/*
 * Chooses the current language, loads its table and pushes the texts into the bound labels, the
 * episode cards and the game screen. The menu start and TurnLang both go through SetLangData,
 * which replaces currentData only after a successful load and then runs SetMenuLocalization. Cards
 * set up during that pass come back through GetGirlData, so the new table has to be in place
 * before the menu is written. The static calls that hand out texts need both a registered instance
 * and an applied table; otherwise they log and give nothing.
 */
#include "content/localization/LocalizationManager.h"

#include <optional>
#include <utility>

#include "content/EpisodeData.h"
#include "content/SaveManager.h"
#include "content/localization/LocalizationData_English.h"
#include "content/localization/LocalizationData_Russian.h"
#include "content/localization/LocalizationMenuLabels.h"
#include "content/localization/LocalizationTexts.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/EnumJson.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Text.h"

namespace velmora {
namespace {

// Logged when no component is registered, and also when one exists but has no table yet.
constexpr std::string_view notFoundText = "LocalizationManager not found";

// An enum class can hold a value cast from an integer, such as 2, so the known values are compared
// one by one. A new language must be added here and to the switch in SetLangData, or TurnLang
// refuses it.
bool IsLanguage(Language lang) {
    return lang == Language::English || lang == Language::Russian;
}

// Gives null after logging the load error, so callers need not log it again. The shared pointer is
// created for the concrete Table and therefore destroys that type, although it is held as
// LocalizationData, which has no virtual destructor.
template <class Table>
std::shared_ptr<const LocalizationData> LoadTable() {
    auto table = Table::Load();
    if (!table.Ok()) {
        Log::Error(table.Error());
        return nullptr;
    }
    return std::make_shared<const Table>(std::move(table).Value());
}

// Searches both groups for the full label name, not the key: "playText" and "levelPlay" are found,
// "play" is not.
bool IsLabelName(std::string_view name) {
    for (const auto& group :
         {LocalizationMenuLabels::BeforeCards(), LocalizationMenuLabels::AfterCards()}) {
        for (const LocalizationLabel& label : group) {
            if (label.labelName == name) return true;
        }
    }
    return false;
}

}  // namespace

void LocalizationManager::OnCreate() {
    // A component that did not become the single one stops here, before it touches the
    // preferences.
    if (!RegisterSingle(single, this)) return;
    const std::string_view key = SaveManager::languageKey;
    // With nothing saved, the configured language is written and kept, so there is nothing to read
    // back.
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

void LocalizationManager::OnSceneLoaded(int sceneIndex) {
    if (single != this || sceneIndex != 1) return;
    if (callouts.SetupGameLocalization) callouts.SetupGameLocalization();
}

bool LocalizationManager::SetLabel(std::string_view labelName, Text* label) {
    if (!IsLabelName(labelName)) {
        Log::Error("Unknown menu label for the localization, nothing bound");
        return false;
    }
    // Binding a name a second time replaces the earlier label.
    labels.insert_or_assign(std::string(labelName), Ref<Text>(label));
    return true;
}

Text* LocalizationManager::Label(std::string_view labelName) const {
    // The map compares with std::less<>, so the view is looked up without building a string.
    const auto found = labels.find(labelName);
    return found == labels.end() ? nullptr : found->second.get();
}

std::vector<std::string_view> LocalizationManager::LabelNames() {
    std::vector<std::string_view> names;
    for (const auto& group :
         {LocalizationMenuLabels::BeforeCards(), LocalizationMenuLabels::AfterCards()}) {
        for (const LocalizationLabel& label : group) names.push_back(label.labelName);
    }
    return names;
}

void LocalizationManager::CreateLocalizationData() {
    // "Lang" is read (and created on a first start) even without the component, so the
    // defaults of a menu start are complete either way.
    const Language saved = SaveManager::LoadLang();
    if (!single) return;
    // Set before the toggle runs: TurnLang takes this value as the one to return to, so a failed
    // load there still leaves the saved language current.
    single->currentLanguage = saved;
    if (saved != Language::English && callouts.ChangeLang) callouts.ChangeLang();
    // The toggle has gone through single, which may have been replaced meanwhile.
    if (single) single->SetLangData();
}

void LocalizationManager::TurnLang(Language lang) {
    if (!IsLanguage(lang)) {
        // Saving it would leave "Lang" unreadable at the next start.
        Log::Error("Unknown language, the current one is kept");
        return;
    }
    if (!single) {
        Log::Error(notFoundText);
        return;
    }
    const Language previous = single->currentLanguage;
    // SetLangData picks the table by currentLanguage, so the new value goes in first and is taken
    // back if the load fails.
    single->currentLanguage = lang;
    if (!single->SetLangData()) {
        // The labels still show the previous table; saving the new language would make every
        // later start show a language the player never saw applied.
        single->currentLanguage = previous;
        return;
    }
    // Reached only once the new table is applied. Labels that are not bound do not prevent saving,
    // because SetLangData reports only whether the table loaded.
    SaveManager::SaveLang(lang);
}

bool LocalizationManager::SetLangData() {
    std::shared_ptr<const LocalizationData> table;
    // There is no default case: a value outside the enum leaves table null and is handled below
    // together with a failed load.
    switch (currentLanguage) {
        case Language::Russian:
            table = LoadTable<LocalizationData_Russian>();
            break;
        case Language::English:
            table = LoadTable<LocalizationData_English>();
            break;
    }
    if (!table) {
        // LoadTable has already logged a failed load, so only the value that matched no case still
        // needs a message.
        if (!IsLanguage(currentLanguage)) Log::Error("Unknown language, the current one is kept");
        return false;
    }
    // Must come before the menu is written, because GetGirlData and SetupGirlPersonality read
    // currentData when a card asks for its texts.
    currentData = std::move(table);
    SetMenuLocalization();
    return true;
}

void LocalizationManager::SetMenuLocalization() {
    // The cards reach back into this component; the table stays alive through them even if
    // one of them changes the language.
    const std::shared_ptr<const LocalizationData> keep = currentData;
    const LocalizationData& data = *keep;
    bool missingLabel = false;
    const auto write = [&](std::span<const LocalizationLabel> group) {
        for (const LocalizationLabel& label : group) {
            Text* text = Label(label.labelName);
            // An unbound label is skipped and remembered, so the others are still written and one
            // message covers all that are missing.
            if (text == nullptr) {
                missingLabel = true;
                continue;
            }
            text->text = data.*label.text;
        }
    };

    // Writes the bare profile captions. A card set up afterwards may replace them with caption and
    // value through SetupGirlPersonality; in the opposite order the values would be wiped out.
    write(LocalizationMenuLabels::BeforeCards());
    if (callouts.GetEpisodeDatas) {
        for (EpisodeData* card : callouts.GetEpisodeDatas()) {
            if (card == nullptr) continue;
            // Checked before the card is set up, since GetGirlData would hand it an empty string.
            // The cards before this one already show the new language.
            if (!data.girlsData.contains(card->GetSignature())) {
                // The texts after this card keep the previous language, as a sign to look here.
                Log::Error("Episode card has no girlsData entry, the texts after it are kept");
                if (missingLabel) Log::Error("A menu label of the localization is not set");
                return;
            }
            if (callouts.InvokeSetupGirlCard) {
                callouts.InvokeSetupGirlCard(*card);
            } else {
                card->InvokeSetupGirlCard();
            }
        }
    }
    // Not reached when a card above lacks its entry, so the level window and the user guide then
    // keep their old texts.
    write(LocalizationMenuLabels::AfterCards());
    if (missingLabel) Log::Error("A menu label of the localization is not set");
}

void LocalizationManager::SetupGirlPersonality(std::string_view dataName) {
    if (!currentData) return;
    // Each label gets its caption and one value from the table, so a second application (the
    // other language and back, or a card set up twice) never shows two values.
    for (const GirlPersonalityLine& line :
         LocalizationTexts::SetupGirlPersonality(*currentData, dataName)) {
        // Labels that are not bound are passed over without a message.
        if (Text* text = Label(line.labelName)) text->text = line.text;
    }
}

std::string LocalizationManager::GetGirlData(std::string_view dataName) {
    if (!single || !single->currentData) {
        Log::Error(notFoundText);
        return {};
    }
    // Runs before the lookup, so profile labels that belong to dataName are filled even when no
    // entry is found.
    single->SetupGirlPersonality(dataName);
    const std::optional<std::string_view> entry =
        LocalizationTexts::GetGirlData(*single->currentData, dataName);
    if (!entry) {
        Log::Error("Girl data not found");
        return {};
    }
    // Copied because the view does not own its text, while the caller may keep the result beyond
    // the next change of table.
    return std::string(*entry);
}

std::string LocalizationManager::GetPhotosText() {
    if (!single || !single->currentData) {
        Log::Error(notFoundText);
        return {};
    }
    return LocalizationTexts::GetPhotosText(*single->currentData);
}

void LocalizationManager::SetupGameText(Text* hText, Text* nText, Text* eText, Text* qQText,
                                        Text* cGText, Text* eGText, Text* bMenuText) {
    if (!single || !single->currentData) {
        Log::Error(notFoundText);
        return;
    }
    const GameTexts texts = LocalizationTexts::GetGameTexts(*single->currentData);
    // Pairs each label with its text, in parameter order. The pointers lead into texts, which
    // therefore has to stay alive until the loop is done.
    const std::pair<Text*, const std::string*> targets[] = {
        {hText, &texts.hard},           {nText, &texts.normal},        {eText, &texts.easy},
        {qQText, &texts.quitQuest},     {cGText, &texts.continueGame}, {eGText, &texts.exitGame},
        {bMenuText, &texts.backToMenu},
    };
    bool missing = false;
    for (const auto& [label, text] : targets) {
        // A null label costs only its own text; the remaining labels and the final window are
        // still served.
        if (label == nullptr) {
            missing = true;
            continue;
        }
        label->text = *text;
    }
    if (missing) Log::Error("A game screen label of the localization is not set");

    if (callouts.SetupFinalWindowText) {
        callouts.SetupFinalWindowText(FinalWindowTexts{
            .results = texts.results,
            .replayTexts = texts.replayTexts,
            .adsTexts = texts.adsTexts,
            .intensityCaptions = texts.intensityCaptions,
        });
    }
}

Language LocalizationManager::CurrentLanguage() {
    return single ? single->currentLanguage : SaveManager::LoadLang();
}

}  // namespace velmora
