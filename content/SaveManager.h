#pragma once
// Saved state: the one place that knows every preference key the game writes and the format of
// every value. SaveManager is a scene component (on the menu's and the game's persistent object)
// whose static operations are the facade through which the rest of the game reads and writes
// progress. Besides the facade it creates the default values at each menu start, keeps an
// in-memory copy of the advertisement-reward flag and hands the target frame rate to the
// platform on its first frame and after every scene load.
//
// Keys and formats:
//   "Coins"                 int   coin balance (default 0)
//   "AdsReward"             int   1 once the extra tool has been granted (default 0)
//   "Music"                 int   1 on; anything else reads as off (default 1)
//   "Lang"                  text  the current Language as JSON text (default English)
//   "Language"              text  the language the localization component was configured with
//   "Statistic"             text  rows episodeName:score/100 joined by "|" (absent at first)
//   <signature>"Photos"     text  photo record, see PhotoRecord.h
//   <signature>"Valid"      int   non-zero: the episode is unlocked
//   <signature>"/"<index>   int   level key, see LevelKey.h: absent locked, 0 open, 1 won
//
// Two steps belong to the layers above and are reached through callouts that they install:
// the music setting of a menu start (the menu's audio) and the extra tool a reward unlocks in a
// running game (the rules). Unset, the step is skipped.
//
// Main thread only, like the store behind it.

#include <functional>
#include <string>
#include <string_view>

#include "content/localization/Language.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace velmora {

class SessionInfo;
class StatisticManager;

class SaveManager : public Component {
public:
    static inline ProcessWide<Ref<SaveManager>> single;

    // The target frame rate of the settings file; every SaveManager starts from it.
    static inline ProcessWide<int, Lifetime::Process> configuredFrameRate{2000};
    // Frame rate handed to the platform; the scene data may set another value.
    int targetFrameRate = configuredFrameRate;
    // In-memory copy of "AdsReward", written together with the key.
    bool isRewarded = false;

    // The first step of CreateDefaultDatas: applies the saved music setting. Set by the menu
    // (MenuCallouts::Install) when the scene flow starts; kept across scene loads; the
    // engine's end resets it.
    static inline ProcessWide<std::function<void()>> applyMusicSetting;
    // Called by GiveReward after a first grant: unlocks the extra tool at once when a game is
    // running. Set by the rules (GameplayCallouts::Install) when the scene flow starts; kept
    // across scene loads; the engine's end resets it.
    static inline ProcessWide<std::function<void()>> rewardGranted;

    static constexpr int defaultTargetFrameRate = 2000;
    static constexpr std::string_view coinsKey = "Coins";
    static constexpr std::string_view adsRewardKey = "AdsReward";
    static constexpr std::string_view musicKey = "Music";
    static constexpr std::string_view langKey = "Lang";
    static constexpr std::string_view languageKey = "Language";
    static constexpr std::string_view statisticKey = "Statistic";
    static constexpr std::string_view photosSuffix = "Photos";
    static constexpr std::string_view validSuffix = "Valid";
    // The first episode is the only one unlocked, with an album, on a first start.
    static constexpr std::string_view firstEpisodeSignature = "MirelEp1";
    static constexpr std::string_view firstEpisodePhotoRecord = "7:0|0|0|0|0|0|1";

    // Runs at every menu start: music, language, the first episode's album, unlock and first
    // level, the coin balance and the reward flag, in that order. An integer key found
    // holding a text is logged and reset to its default.
    static void CreateDefaultDatas();

    static int GetCoins();
    static void SetCoins(int newCount);
    static void AddCoins(int num);

    // Marks level won and level + 1 open (also when level + 1 had been won before).
    static void SetLevelValid(std::string_view signature, int level);
    // The level key's value, or -1 when the key is absent or holds a text (logged).
    static int GetLevelValid(std::string_view levelSignature);
    // Whether the int under a "Valid" key is non-zero.
    static bool IsValidGirl(std::string_view name);

    // The photo record under an episode's "Photos" key ("" when absent).
    static std::string GetPhotosValid(std::string_view girlsPhotosName);
    static void SetPhotosValid(std::string_view girlsPhotosName, std::string_view value);

    // Appends one statistic row for a finished game; a null info does nothing. Rows already
    // saved are kept as they are (a damaged one is logged).
    static void SaveStatistic(const SessionInfo* info);
    // Hands the stored rows to stat when both exist.
    static void GetStatistic(StatisticManager* stat);

    static void SaveMusic(bool state);
    // Creates "Music" = 1 when absent; true only when the value is exactly 1.
    static bool LoadMusic();

    static void SaveLang(Language lang);
    // The saved language; English (and saved) when "Lang" is absent or not a language.
    static Language LoadLang();

    // Grants the advertisement reward once; unlocks the extra tool at once in a running game.
    static void GiveReward();
    static bool CheckReward();

    // Signature + suffix, the two per-episode keys.
    static std::string PhotosKey(std::string_view signature);
    static std::string ValidKey(std::string_view signature);

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnSceneLoaded(int sceneIndex) override;
};

}  // namespace velmora
