/*
 * Walks the bot through the real menu as a player would: reveal, optional settings, then visits
 * that pick an episode and level, page through the guide, play games and look at the album.
 * PlayFlow wraps WalkFlow, which repeats PlayVisit until enough games are played. The steps follow
 * one pattern: find an object, tap it, then advance frames until the screen shows the effect or a
 * frame limit runs out, which becomes a Failure with a reason. Order matters, since a step relies
 * on the screen the previous one left. Scene objects are looked up afresh through the singletons
 * because loading a scene replaces them.
 */
#include "autoplay/MenuFlowDriver.h"

#include <algorithm>
#include <chrono>
#include <sstream>
#include <thread>

#include "content/SaveManager.h"
#include "content/episodes/LevelKey.h"
#include "content/localization/LocalizationManager.h"
#include "content/packages/BundlesDownloadHandler.h"
#include "content/packages/CachedVideos.h"
#include "gameplay/GameManager.h"
#include "gameplay/UIGameManager.h"
#include "menu/AboutGirlManager.h"
#include "menu/ActionWindowsManager.h"
#include "menu/LevelElement.h"
#include "menu/LevelsWindowManager.h"
#include "menu/UIMenuManager.h"
#include "menu/UserGuide.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/GameScreenState.h"
#include "shell/MenuLookup.h"
#include "shell/MenuScene.h"
#include "shell/SceneRegistry.h"
#include "shell/StartupLoadingScreen.h"

namespace velmora {
namespace {

// The frame limits for taps are the bot's own, so menu taps and game taps are given the same time.
constexpr int tapEffectFrames = AutoPlayer::tapEffectFrames;
constexpr int tapSettleFrames = AutoPlayer::tapSettleFrames;

using game_screen::Shown;
using game_screen::Tappable;

// The menu: a reveal takes the start-up's half second, the wait for the background and one
// play of the feather; a panel or window grows in well under a second.
constexpr int menuRevealFrames = 3000;
constexpr int menuStepFrames = 600;
// An advertisement counts down a few seconds of real time; the offer's accept button is given
// this long to put one on the screen.
constexpr int adStartFrames = 120;
// 3600 frames, which is one minute of simulated time at 60 frames per second.
constexpr int adWatchFrames = 60 * 60;
// A card of the album: its status text is child 1, hidden once the photo is unlocked.
constexpr std::size_t photoStatusChild = 1;

using menu_lookup::MenuObject;
using menu_lookup::MenuRevealed;

// The scale must be exactly 1, so a list that is still growing in does not count as shown and is
// not tapped too early.
bool SelectionShown() {
    const UIMenuManager* menu = UIMenuManager::single.get();
    return menu != nullptr && !menu->isStarted && menu->girlsList &&
           menu->girlsList->transform().localScale.x == 1.0f;
}

// The saved photo flags of an episode ("7:0|0|1|..."), one per photo; a flag that is missing
// or not 1 reads as locked.
std::vector<bool> SavedPhotos(const std::string& signature) {
    // For "7:0|0|1" the colon is at index 1, the rest is split at the bars, and the result is
    // {false, false, true}. A record without a colon gives no flags, so callers must check the
    // size before indexing.
    const std::string record = SaveManager::GetPhotosValid(SaveManager::PhotosKey(signature));
    std::vector<bool> flags;
    const std::size_t colon = record.find(':');
    if (colon == std::string::npos) return flags;
    std::istringstream parts(record.substr(colon + 1));
    for (std::string flag; std::getline(parts, flag, '|');) flags.push_back(flag == "1");
    return flags;
}

// The button whose caption a label is.
GameObject* ButtonOf(const Ref<Text>& caption) {
    return caption ? caption->gameObject()->parent() : nullptr;
}

// Whether a girl's package has been asked for and is not loaded yet.
bool PackagesPending() {
    // With no package asked for the loop finds nothing, so the waits in RevealMenu are not slowed
    // down.
    for (const auto& [girl, loaded] : BundlesDownloadHandler::caches) {
        if (!loaded) return true;
    }
    return false;
}

}  // namespace

// Used at the start of the flow and again after a game, because going back to the menu loads its
// scene anew. With reveal false it only waits for the package tasks to end the loading screen.
Status MenuFlowDriver::RevealMenu(bool reveal) {
    // Both objects must exist before the loading is declared complete below.
    if (!bot.StepUntil([] { return UIMenuManager::single && StartupLoadingScreen::single; },
                       menuStepFrames)) {
        return Status::Failure("the menu scene did not load");
    }
    if (reveal) {
        // Once the screen is up, as the first girl's package task would end it.
        bot.Step();
        CachedVideos::LoadingComplete();
    }
    // Packages arrive on a worker in real time while the simulated clock runs far faster: a
    // frame waits a little while one is on its way, so that the bound counts a player's wait.
    auto paced = [](const std::function<bool()>& condition) {
        // The condition is captured by copy, so the returned function does not depend on the
        // argument's lifetime. While a package is pending, a failed check costs at least a
        // millisecond of real time: 3000 such frames wait at least three seconds.
        return [condition] {
            if (condition()) return true;
            if (PackagesPending()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return false;
        };
    };
    if (!bot.StepUntil(paced(MenuRevealed), menuRevealFrames)) {
        return Status::Failure("the menu was not revealed");
    }
    // The other cards' packages, fetched behind the revealed menu, are given the same time to
    // land; one that fails shows on its card and is no reason to stop.
    bot.StepUntil(paced([] { return !PackagesPending(); }), menuRevealFrames);
    return Status::Success();
}

// Expects the main menu to be showing. Both a visit's start and OpenAlbum go through here.
Status MenuFlowDriver::OpenSelection() {
    GameObject* start = MenuObject("MenuPanel/StartGame");
    if (start == nullptr) {
        return Status::Failure("the menu has no start button");
    }
    bot.Tap(*start);
    if (!bot.StepUntil(SelectionShown, menuStepFrames)) {
        return Status::Failure("the episode selection did not open");
    }
    return Status::Success();
}

// Opens the settings window, flips what the flow asks for and closes it again, so that the next
// step finds the main menu uncovered. It dereferences the menu singleton, so it must run after
// RevealMenu has succeeded.
Status MenuFlowDriver::ChangeSettings(const MenuFlowOptions& flow,
                                      const std::function<void(const std::string&)>& onStep) {
    UIMenuManager* menu = UIMenuManager::single.get();
    GameObject* open = MenuObject("MenuPanel/MenuButtons/Settings");
    GameObject* close = MenuObject("SettingsWindow/Close");
    if (open == nullptr || close == nullptr || !menu->settingsWindow ||
        !menu->actionWindowsManager) {
        return Status::Failure("the menu has no settings window");
    }
    // The scale alone is not enough: the window must also have stopped animating before the next
    // tap.
    auto settled = [menu] { return !menu->actionWindowsManager->isAnimatingWindow; };
    bot.Tap(*open);
    if (!bot.StepUntil(
            [&] { return settled() && menu->settingsWindow->transform().localScale.x >= 1.0f; },
            menuStepFrames)) {
        return Status::Failure("the settings window did not open");
    }
    if (flow.switchLanguage) {
        GameObject* toggle = MenuObject("SettingsWindow/LangToggle");
        // The old value is remembered so that success means an actual change, whichever language
        // was set at the start.
        const Language before = LocalizationManager::CurrentLanguage();
        if (toggle == nullptr || !bot.TapUntil(*toggle, [before] {
                return LocalizationManager::CurrentLanguage() != before;
            })) {
            return Status::Failure("the language toggle did not change the language");
        }
        onStep(
            std::string("settings: language ") +
            (LocalizationManager::CurrentLanguage() == Language::Russian ? "Russian" : "English"));
    }
    if (flow.switchMusic) {
        GameObject* toggle = MenuObject("SettingsWindow/MusicToggle");
        // Compares the saved setting, so a toggle that changed without being stored would not
        // count.
        const bool before = SaveManager::LoadMusic();
        if (toggle == nullptr ||
            !bot.TapUntil(*toggle, [before] { return SaveManager::LoadMusic() != before; })) {
            return Status::Failure("the music toggle did not change the music");
        }
        onStep(std::string("settings: music ") + (SaveManager::LoadMusic() ? "on" : "off"));
    }
    bot.Tap(*close);
    if (!bot.StepUntil(
            [&] {
                // Either sign will do: the window may be deactivated or merely shrunk to nothing.
                return settled() && (!menu->settingsWindow->activeSelf() ||
                                     menu->settingsWindow->transform().localScale.x <= 0.0f);
            },
            menuStepFrames)) {
        return Status::Failure("the settings window did not close");
    }
    return Status::Success();
}

// Expects the episode selection to be open. Success leaves the level window showing with the
// wanted level selected, which StepThroughGuide then starts.
Status MenuFlowDriver::ChooseEpisodeAndLevel(const MenuFlowOptions& flow) {
    UIMenuManager* menu = UIMenuManager::single.get();
    LevelsWindowManager* levels = menu->levelsManager.get();
    GameObject* choose =
        MenuObject("CharPanel/GirlsList/Card" + std::to_string(flow.episode) + "/WhiteZone/Choose");
    if (choose == nullptr || levels == nullptr) {
        return Status::Failure("the selection has no card " + std::to_string(flow.episode));
    }
    bot.Tap(*choose);
    if (!bot.StepUntil([levels] { return levels->Status() && !levels->IsAnimating(); },
                       menuStepFrames)) {
        return Status::Failure("episode " + std::to_string(flow.episode) +
                               " did not open its levels (is it locked?)");
    }
    const auto& elements = levels->LevelElements();
    // The test for values below 1 comes first because the casts that follow would turn a negative
    // number into a huge index. Level 3 is element 2, and an empty slot is refused as well.
    if (flow.level < 1 || static_cast<std::size_t>(flow.level) > elements.size() ||
        !elements[static_cast<std::size_t>(flow.level - 1)]) {
        return Status::Failure("the level window has no level " + std::to_string(flow.level));
    }
    const LevelElement* element = elements[static_cast<std::size_t>(flow.level - 1)].get();
    bot.Tap(*element->gameObject());
    // A tap on a locked level leaves the current level as it was, so running out of frames here is
    // reported as locked.
    if (!bot.StepUntil([element] { return LevelElement::currLevel.get() == element; },
                       tapSettleFrames)) {
        return Status::Failure("level " + std::to_string(flow.level) + " is locked");
    }
    return Status::Success();
}

// Starts the selected level and taps through the guide until the game scene has its GameManager,
// which is the state bot.Play needs next.
Status MenuFlowDriver::StepThroughGuide() {
    UIMenuManager* menu = UIMenuManager::single.get();
    GameObject* start = MenuObject(std::string("LevelsPanel/") + MenuScene::levelStartName);
    GameObject* next = MenuObject(std::string("UserGuidePanel/") + MenuScene::guideNextName);
    UserGuide* guide = menu->userGuide.get();
    if (start == nullptr || next == nullptr || guide == nullptr) {
        return Status::Failure("the level window has no start button or the menu no guide");
    }
    bot.Tap(*start);
    if (!bot.StepUntil(
            [menu] { return menu->userGuidePanel && menu->userGuidePanel->activeSelf(); },
            menuStepFrames)) {
        return Status::Failure("the start button did not show the guide");
    }
    // Three taps turn the pages; the fourth, on the last page, is Play.
    constexpr int pages = 4;
    for (int page = 0; page < pages; ++page) {
        // Waiting for the page to arrive and stop moving ties one tap to one page. Pages count
        // from 0 here and from 1 in the message.
        if (!bot.StepUntil(
                [guide, page] { return guide->CurrentPage() == page && !guide->IsChanging(); },
                menuStepFrames)) {
            return Status::Failure("the guide did not turn to page " + std::to_string(page + 1));
        }
        bot.Tap(*next);
    }
    if (!bot.StepUntil([] { return GameManager::single.get() != nullptr; }, menuStepFrames)) {
        return Status::Failure("the guide's play did not load the game");
    }
    return Status::Success();
}

// Chooses what follows a finished game and reports it in nextGame. True means a new game is
// already loaded, either the same level again or the next one; false with success means the menu
// scene is back. It must be called while the final window of the last game is up.
Status MenuFlowDriver::TakeFinalChoice(bool another, bool watchAd,
                                       const std::function<void(const std::string&)>& onStep,
                                       bool& nextGame) {
    nextGame = false;
    const GameManager* rules = GameManager::single.get();
    const UIGameManager* screen = UIGameManager::single.get();
    if (rules == nullptr || screen == nullptr || !rules->gameResult) {
        return Status::Failure("no final window");
    }
    // Copied before any tap, because the tap may replace the scene and the manager that holds the
    // result.
    const GameResultType type = *rules->gameResult;
    Ref<GameManager> finished(GameManager::single.get());
    // True once the finished game's manager is gone and another has taken its place. Testing the
    // singleton alone would succeed at once on the old one.
    auto newGame = [&finished] { return !finished && GameManager::single; };
    GameObject* replay = screen->replayButton ? screen->replayButton->gameObject() : nullptr;
    // When the replay button cannot be tapped, the visit does not fail but goes back to the menu
    // below.
    if (another && Tappable(replay)) {
        // Everything but a plain Win restarts directly, WinHard included.
        if (type != GameResultType::Win) {
            bot.Tap(*replay);
            if (!bot.StepUntil(newGame, tapEffectFrames)) {
                return Status::Failure("the retry did not start the game again");
            }
            onStep("retry");
            nextGame = true;
            return Status::Success();
        }
        // After a win the replay button offers the advertisement before the next level.
        bot.Tap(*replay);
        if (!bot.StepUntil([screen] { return Shown(screen->adsScreen.get()); }, tapSettleFrames)) {
            return Status::Failure("the next level did not offer the advertisement");
        }
        onStep("advertisement offered");
        bool watched = false;
        if (GameObject* accept = ButtonOf(screen->adsAcceptText); watchAd && Tappable(accept)) {
            bot.Tap(*accept);
            // The outcome is not checked here: the lines below look at what is on the screen, and
            // neither sign appearing simply leads to declining.
            bot.StepUntil([&] { return newGame() || GameObject::Find("StandInAdvertisement"); },
                          adStartFrames);
            // The long wait is spent only when an advertisement is really showing and the new game
            // has not started yet.
            if (!newGame() && GameObject::Find("StandInAdvertisement") != nullptr) {
                bot.StepUntil(newGame, adWatchFrames);
            }
            watched = newGame();
            onStep(watched ? "advertisement watched" : "advertisement not shown");
        }
        // Also the way on when accepting led nowhere. The transcript then reads "advertisement not
        // shown", "advertisement declined", "next level".
        if (!watched) {
            GameObject* decline =
                screen->skipAdButton ? screen->skipAdButton->gameObject() : nullptr;
            if (!Tappable(decline)) {
                return Status::Failure("the advertisement offer cannot be declined");
            }
            bot.Tap(*decline);
            if (!bot.StepUntil(newGame, tapEffectFrames)) {
                return Status::Failure("declining the advertisement did not start the next level");
            }
            onStep("advertisement declined");
        }
        onStep("next level");
        nextGame = true;
        return Status::Success();
    }
    GameObject* menu = ButtonOf(screen->finalMenuText);
    if (!Tappable(menu)) {
        return Status::Failure("the final window has no way back to the menu");
    }
    bot.Tap(*menu);
    // This only waits for the menu scene to exist; the caller still has to reveal it.
    if (!bot.StepUntil([] { return UIMenuManager::single.get() != nullptr; }, tapEffectFrames)) {
        return Status::Failure("the menu did not load after the game");
    }
    onStep("back to menu");
    return Status::Success();
}

// Opens the album from the main menu and collects the numbers of its unlocked photos. The outputs
// are reset first, and shown stays false for an episode without an album, which lets the caller
// tell that from an album with nothing unlocked. It leaves the profile open for ReturnToMainMenu
// to back out of.
Status MenuFlowDriver::OpenAlbum(int episode, std::vector<int>& unlocked, bool& shown) {
    unlocked.clear();
    shown = false;
    // Only the first card's profile carries the album.
    if (episode != 1) return Status::Success();
    VELMORA_TRY(OpenSelection());
    UIMenuManager* menu = UIMenuManager::single.get();
    const AboutGirlManager* profile = menu->aboutGirlManager.get();
    GameObject* about = MenuObject("CharPanel/GirlsList/Card1/Body/Avatar/About");
    if (profile == nullptr || about == nullptr) {
        return Status::Failure("the first card has no profile");
    }
    bot.Tap(*about);
    // Asked for again on each check, since the holder can be missing until the profile has opened.
    auto holder = [profile] { return profile->Objects().photosHolder.get(); };
    if (!bot.StepUntil([&] { return holder() != nullptr && holder()->ChildCount() > 0; },
                       menuStepFrames)) {
        return Status::Failure("the album did not open");
    }
    // The album is built in one go; a few frames let its cards take their places.
    for (int i = 0; i < tapSettleFrames; ++i) bot.Step();
    int photo = 0;
    for (std::size_t i = 0; i < holder()->ChildCount(); ++i) {
        const GameObject* card = holder()->GetChild(i);
        // Children too small to have a status text are not photos and use up no number. With
        // children (no status, locked, unlocked), the last one is photo 2 and unlocked becomes
        // {2}.
        if (card->ChildCount() <= photoStatusChild) continue;
        ++photo;
        if (!card->GetChild(photoStatusChild)->activeSelf()) unlocked.push_back(photo);
    }
    shown = true;
    return Status::Success();
}

MenuFlowResult MenuFlowDriver::PlayFlow(
    const MenuFlowOptions& flow, const std::function<void(const std::string&)>& onStep,
    const std::function<void(const AutoplayMove&)>& onMove,
    const std::function<void(const AutoplayResult&)>& onResult) {
    MenuFlowResult r;
    // WalkFlow fills r as it goes, so the games and photos gathered before a failure are kept in
    // the result.
    const Status walked = WalkFlow(flow, r, onStep, onMove, onResult);
    r.finished = walked.Ok();
    r.problem = walked.Error();
    return r;
}

Status MenuFlowDriver::WalkFlow(const MenuFlowOptions& flow, MenuFlowResult& r,
                                const std::function<void(const std::string&)>& onStep,
                                const std::function<void(const AutoplayMove&)>& onMove,
                                const std::function<void(const AutoplayResult&)>& onResult) {
    VELMORA_TRY(RevealMenu(flow.revealMenu));
    onStep("menu revealed");
    // Settings are changed once, before the first visit; later visits keep them.
    if (flow.switchLanguage || flow.switchMusic) VELMORA_TRY(ChangeSettings(flow, onStep));
    VELMORA_TRY(PlayVisit(flow, r, onStep, onMove, onResult));
    // With totalGames 0 there is no further visit. The loop ends because a visit that succeeds has
    // added at least one game.
    while (static_cast<int>(r.games.size()) < flow.totalGames) {
        VELMORA_TRY(ReturnToMainMenu());
        onStep("main menu");
        const MenuFlowOptions visit =
            DrawVisit(flow, flow.totalGames - static_cast<int>(r.games.size()));
        VELMORA_TRY(PlayVisit(visit, r, onStep, onMove, onResult));
    }
    return Status::Success();
}

// One trip through the menu: choose, play up to visit.games games, return and compare the album
// with the photos saved beforehand. It starts at the main menu and ends in the album, or at the
// main menu when the episode has none.
Status MenuFlowDriver::PlayVisit(const MenuFlowOptions& visit, MenuFlowResult& r,
                                 const std::function<void(const std::string&)>& onStep,
                                 const std::function<void(const AutoplayMove&)>& onMove,
                                 const std::function<void(const AutoplayResult&)>& onResult) {
    ++r.visits;
    const std::string signature = SceneRegistry::SignatureOf(visit.episode);
    // Must be read before playing, since a win may unlock photos and the comparison at the end
    // needs the old state.
    const std::vector<bool> before = SavedPhotos(signature);
    VELMORA_TRY(OpenSelection());
    onStep("episode selection opened");
    VELMORA_TRY(ChooseEpisodeAndLevel(visit));
    onStep("episode " + std::to_string(visit.episode) + " chosen");
    onStep("level " + std::to_string(visit.level) + " chosen");
    VELMORA_TRY(StepThroughGuide());
    onStep("guide done");
    for (int game = 1; game <= std::max(visit.games, 1); ++game) {
        AutoplayResult played = bot.Play(onMove);
        // Stored and reported before the check below, so a game that got stuck still appears in
        // the result and the transcript.
        r.games.push_back(played);
        if (onResult) onResult(played);
        if (!played.finished) return Status::Failure(played.problem);
        bool nextGame = false;
        // With two games, the first asks for another (1 < 2) and the second goes to the menu (2 <
        // 2 is false).
        VELMORA_TRY(TakeFinalChoice(game < visit.games, visit.watchAd, onStep, nextGame));
        if (!nextGame) break;
    }
    VELMORA_TRY(RevealMenu(visit.revealMenu));
    onStep("menu revealed");
    std::vector<int> unlocked;
    bool shown = false;
    VELMORA_TRY(OpenAlbum(visit.episode, unlocked, shown));
    if (!shown) {
        onStep("album: none for episode " + std::to_string(visit.episode));
        return Status::Success();
    }
    r.albumShown = true;
    // Replaced by the latest visit that showed the album, while photosWon gathers over the whole
    // flow.
    r.photosUnlocked = unlocked;
    bool won = false;
    for (int photo : unlocked) {
        const auto index = static_cast<std::size_t>(photo - 1);
        // Photos count from 1 and flags from 0. With saved flags {true, false} and photos 1 and 2
        // unlocked now, photo 1 is old and photo 2 is new; a photo without a saved flag counts as
        // new.
        if (index >= before.size() || !before[index]) {
            won = true;
            if (std::find(r.photosWon.begin(), r.photosWon.end(), photo) == r.photosWon.end()) {
                r.photosWon.push_back(photo);
            }
            onStep("album: photo " + std::to_string(photo) + " unlocked");
        }
    }
    if (!won) onStep("album: no new photo");
    onStep("album: " + std::to_string(unlocked.size()) + " of " + std::to_string(before.size()) +
           " photos unlocked");
    return Status::Success();
}

// Gets from the album, the selection or the main menu itself to the revealed main menu, where the
// next visit must start.
Status MenuFlowDriver::ReturnToMainMenu() {
    // From the album two taps of the back button (the profile, then the selection), from the
    // selection one; each waits until the button takes taps again or the main menu shows.
    constexpr int backTaps = 4;
    for (int tap = 0; tap < backTaps; ++tap) {
        const UIMenuManager* menu = UIMenuManager::single.get();
        if (menu == nullptr) break;
        if (MenuRevealed()) return Status::Success();
        // Fetched anew for each tap, together with the menu, so that no pointer is carried over
        // from an earlier round.
        GameObject* back = menu->backButton ? menu->backButton->gameObject() : nullptr;
        if (!bot.StepUntil([&] { return MenuRevealed() || Tappable(back); }, menuStepFrames)) break;
        if (MenuRevealed()) return Status::Success();
        bot.Tap(*back);
        // Gives the tap time to take effect; otherwise the next round could find the button still
        // tappable and tap it again for the same screen.
        for (int i = 0; i < tapSettleFrames; ++i) bot.Step();
    }
    // A last wait for a menu that is still on its way after the final tap.
    if (bot.StepUntil(MenuRevealed, menuStepFrames)) return Status::Success();
    return Status::Failure("the back button did not lead to the main menu");
}

// Draws a random further visit from what the save data shows as open. The draws come from the bot
// in a fixed order of episode, level and number of games; changing that order would change what a
// seed plays.
MenuFlowOptions MenuFlowDriver::DrawVisit(const MenuFlowOptions& flow, int gamesLeft) {
    MenuFlowOptions visit = flow;
    std::vector<int> episodes;
    for (std::size_t i = 0; i < SceneRegistry::EpisodeSignatures().size(); ++i) {
        const std::string& signature = SceneRegistry::EpisodeSignatures()[i];
        if (SaveManager::IsValidGirl(SaveManager::ValidKey(signature))) {
            episodes.push_back(static_cast<int>(i) + 1);
        }
    }
    // With no open episode saved, the flow's own episode is kept and no draw is made.
    if (!episodes.empty()) visit.episode = episodes[bot.Pick(episodes.size())];
    const std::string signature = SceneRegistry::SignatureOf(visit.episode);
    std::vector<int> levels;
    for (int level = 0; level < menuLevels; ++level) {
        // Saved keys count levels from 0 and a value of 0 or more means open; the list holds the
        // menu's numbers, so key 4 becomes level 5.
        if (SaveManager::GetLevelValid(LevelKey::Make(signature, level)) >= 0) {
            levels.push_back(level + 1);
        }
    }
    // An open card without a saved level key shows its first level open.
    visit.level = levels.empty() ? 1 : levels[bot.Pick(levels.size())];
    // The cap by gamesLeft keeps a visit from going past the total. With visitGames 3 and two
    // games left, most is 2, the pick is 0 or 1, and the visit plays one or two games.
    const int most = std::max(1, std::min(flow.visitGames, gamesLeft));
    visit.games = 1 + static_cast<int>(bot.Pick(static_cast<std::size_t>(most)));
    visit.switchLanguage = false;
    visit.switchMusic = false;
    return visit;
}

}  // namespace velmora
