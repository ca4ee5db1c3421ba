#include "content/SaveManager.h"

#include <climits>
#include <cmath>
#include <optional>

#include "content/SessionInfo.h"
#include "content/StatisticManager.h"
#include "content/episodes/LevelKey.h"
#include "content/localization/LocalizationManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/EnumJson.h"
#include "platform/services/Preferences.h"

namespace velmora {
namespace {

// The store reads a text under an integer key as 0 and HasKey stays true, so a hand-edited or
// damaged save would otherwise keep a wrong value forever. A text is told apart by reading it
// back as a text (an integer reads as "").
bool HoldsText(std::string_view key) {
    return !Preferences::GetString(key).empty();
}

// Writes the default of an integer key that is absent, or that holds a text (logged).
void EnsureInt(std::string_view key, int value, std::string_view damagedText) {
    if (!Preferences::HasKey(key)) {
        Preferences::SetInt(key, value);
    } else if (HoldsText(key)) {
        Log::Error(damagedText);
        Preferences::SetInt(key, value);
    }
}

// A game's laughter points are a sum of whole numbers; the row keeps them as a plain integer.
std::string ScoreText(float score) {
    if (!std::isfinite(score)) return "0";
    const double rounded = std::round(static_cast<double>(score));
    if (rounded >= static_cast<double>(LLONG_MAX) || rounded <= static_cast<double>(LLONG_MIN)) {
        return "0";
    }
    return std::to_string(static_cast<long long>(rounded));
}

}  // namespace

void SaveManager::OnCreate() {
    RegisterSingle(single, this);
}

void SaveManager::OnFirstFrame() {
    if (single != this) return;
    isRewarded = Preferences::GetInt(adsRewardKey) != 0;
    Time::SetTargetFrameRate(targetFrameRate);
}

void SaveManager::OnSceneLoaded(int) {
    if (single != this) return;
    Time::SetTargetFrameRate(targetFrameRate);
}

std::string SaveManager::PhotosKey(std::string_view signature) {
    return std::string(signature) + std::string(photosSuffix);
}

std::string SaveManager::ValidKey(std::string_view signature) {
    return std::string(signature) + std::string(validSuffix);
}

void SaveManager::CreateDefaultDatas() {
    if (applyMusicSetting) applyMusicSetting();
    LocalizationManager::CreateLocalizationData();

    const std::string photosKey = PhotosKey(firstEpisodeSignature);
    if (!Preferences::HasKey(photosKey)) Preferences::SetString(photosKey, firstEpisodePhotoRecord);
    EnsureInt(ValidKey(firstEpisodeSignature), 1, "MirelEp1Valid holds a text, reset to 1");
    const std::string firstLevelKey = LevelKey::Make(firstEpisodeSignature, 0);
    EnsureInt(firstLevelKey, 0, "MirelEp1/0 holds a text, reset to 0");

    // Coins are earned only by first wins, so no play reaches a balance while the first level
    // has never been won: exactly 100 then is a preset, not earned, and goes back to 0. Any
    // other balance is the player's own.
    if (!Preferences::HasKey(coinsKey)) {
        Preferences::SetInt(coinsKey, 0);
    } else if (HoldsText(coinsKey)) {
        Log::Error("Coins holds a text, reset to 0");
        Preferences::SetInt(coinsKey, 0);
    } else if (Preferences::GetInt(coinsKey) == 100 && Preferences::GetInt(firstLevelKey) == 0) {
        Preferences::SetInt(coinsKey, 0);
    }

    EnsureInt(adsRewardKey, 0, "AdsReward holds a text, reset to 0");
}

int SaveManager::GetCoins() {
    return Preferences::GetInt(coinsKey);
}

void SaveManager::SetCoins(int newCount) {
    Preferences::SetInt(coinsKey, newCount);
}

void SaveManager::AddCoins(int num) {
    // Saturates rather than wrapping a huge balance round to a negative one.
    const long long sum = static_cast<long long>(Preferences::GetInt(coinsKey)) + num;
    const long long clamped = sum > INT_MAX ? INT_MAX : (sum < INT_MIN ? INT_MIN : sum);
    Preferences::SetInt(coinsKey, static_cast<int>(clamped));
}

void SaveManager::SetLevelValid(std::string_view signature, int level) {
    if (level < 0 || level == INT_MAX) {
        Log::Error("Level index out of range, level state not saved");
        return;
    }
    Preferences::SetInt(LevelKey::Make(signature, level), 1);
    Preferences::SetInt(LevelKey::Make(signature, level + 1), 0);
}

int SaveManager::GetLevelValid(std::string_view levelSignature) {
    if (!Preferences::HasKey(levelSignature)) return -1;
    // A text would read as 0, "open": a damaged key must not open a level.
    if (HoldsText(levelSignature)) {
        Log::Error("Level key holds a text, the level reads as locked");
        return -1;
    }
    return Preferences::GetInt(levelSignature);
}

bool SaveManager::IsValidGirl(std::string_view name) {
    return Preferences::GetInt(name) != 0;
}

std::string SaveManager::GetPhotosValid(std::string_view girlsPhotosName) {
    return Preferences::GetString(girlsPhotosName);
}

void SaveManager::SetPhotosValid(std::string_view girlsPhotosName, std::string_view value) {
    Preferences::SetString(girlsPhotosName, value);
}

void SaveManager::SaveStatistic(const SessionInfo* info) {
    if (info == nullptr) return;
    std::string rows =
        Preferences::HasKey(statisticKey) ? Preferences::GetString(statisticKey) : std::string();
    // Rows already there are kept as they are, damaged or not: the new row goes after them.
    if (!rows.empty() && StatisticManager::ParseRows(rows).damaged) {
        Log::Error("Statistic holds a damaged row, the new row is added after it");
    }
    if (!rows.empty()) rows += '|';
    rows += info->episodeName();
    rows += ':';
    rows += ScoreText(info->score());
    rows += "/100";
    Preferences::SetString(statisticKey, rows);
}

void SaveManager::GetStatistic(StatisticManager* stat) {
    if (stat == nullptr || !Preferences::HasKey(statisticKey)) return;
    stat->Create(Preferences::GetString(statisticKey));
}

void SaveManager::SaveMusic(bool state) {
    Preferences::SetInt(musicKey, state ? 1 : 0);
}

bool SaveManager::LoadMusic() {
    if (!Preferences::HasKey(musicKey)) SaveMusic(true);
    return Preferences::GetInt(musicKey) == 1;
}

void SaveManager::SaveLang(Language lang) {
    Preferences::SetString(langKey, EnumToJson(lang));
}

Language SaveManager::LoadLang() {
    if (Preferences::HasKey(langKey)) {
        const std::optional<Language> saved = EnumFromJson<Language>(
            Preferences::GetString(langKey), Language::English, Language::Russian);
        if (saved) return *saved;
        Log::Error("Lang is not a language, English is used");
    }
    SaveLang(Language::English);
    return Language::English;
}

void SaveManager::GiveReward() {
    if (!Preferences::HasKey(adsRewardKey)) {
        Log::Error("AdsReward not found!!!");
        return;
    }
    if (CheckReward()) return;
    Preferences::SetInt(adsRewardKey, 1);
    if (single) single->isRewarded = true;
    if (rewardGranted) rewardGranted();
}

bool SaveManager::CheckReward() {
    // Without a live instance (a scene built without one) the saved flag is the truth.
    if (single) return single->isRewarded;
    return Preferences::GetInt(adsRewardKey) != 0;
}

}  // namespace velmora
