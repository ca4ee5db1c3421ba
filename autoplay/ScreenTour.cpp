/*
 * Drives one engine from the start-up bar to the final windows by tapping elements and waiting for
 * conditions, and collects the name of each screen it looks at. Run goes through a fixed table of
 * steps, and each step starts on the screen where the one before it stopped, so their order cannot
 * be changed freely. Taps and frames go through one driver, StepUntil polls for what a tap should
 * bring about, and Look settles, records and reports a screen. A step that cannot go on returns a
 * failure, which ends the walk with its message. The steps share the result and the reachedLast
 * flag.
 */
#include "autoplay/ScreenTour.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

#include "autoplay/AutoPlayer.h"
#include "autoplay/AutoplayTranscript.h"
#include "content/SaveManager.h"
#include "content/episodes/PhotoRecord.h"
#include "content/packages/CachedVideos.h"
#include "gameplay/BodyPart.h"
#include "gameplay/GameManager.h"
#include "gameplay/GameRoulette.h"
#include "gameplay/Inventory.h"
#include "gameplay/ItemHandler.h"
#include "gameplay/PowerBar.h"
#include "gameplay/PowerHandler.h"
#include "gameplay/UIGameManager.h"
#include "menu/AboutGirlManager.h"
#include "menu/ActionWindowsManager.h"
#include "menu/LevelElement.h"
#include "menu/LevelsWindowManager.h"
#include "menu/UIMenuManager.h"
#include "menu/UserGuide.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Result.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/headless/ScriptedInput.h"
#include "platform/services/MemoryPreferenceStore.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenDriver.h"
#include "presentation/BlackScreen.h"
#include "shell/GameScreenState.h"
#include "shell/MenuLookup.h"
#include "shell/MenuScene.h"
#include "shell/SceneRegistry.h"
#include "shell/StartupLoadingScreen.h"

namespace velmora {
namespace {

// A screen is looked at once whatever grew in or slid into place has stopped.
constexpr int settleFrames = 60;
// Upper limit for one wait, not a delay: StepUntil comes back as soon as its condition holds, so a
// larger value costs time on a failing walk but not on a good one.
constexpr int stepFrames = 900;
constexpr int revealFrames = 3000;
// Unlike the limits above, these frames are run in full, with no condition to end them early.
constexpr int startupFadeFrames = 240;
// The opening and a move take a few thousand frames; a whole game well under 60,000.
constexpr int gameStartFrames = 20'000;
// Counts turns of the loop in PlayToResult. A turn that makes a move counts as one, however many
// frames the move's own waits run.
constexpr std::int64_t gameFrames = 60'000;
// Frames into the roulette's turn: the drum is moving and the counters are on the screen.
constexpr int rouletteFrames = 20;
// The level the walk taps while it is still locked on a fresh save.
constexpr std::size_t lockedLevel = 4;
// Must agree with the guide-page names listed in ScreenTourNames; the loop in Guide makes its
// names from the page index plus one.
constexpr int guidePages = 4;
// Serves both as the index into the inventory's itemsObjects, in GameWindows, and as the
// ItemHandler ID that PlayMove leaves out, so the two numberings have to agree.
constexpr int extraTool = 3;
// Index of the lock among the extra tool's children, so the tool needs at least two children
// before it is read.
constexpr std::size_t lockChild = 1;

// The finals in the order they are shown after the game's own; the hardest win hides the
// replay button, so it comes last.
constexpr std::array<GameResultType, 5> results = {
    GameResultType::DefeatLives, GameResultType::DefeatTimer, GameResultType::DefeatSens,
    GameResultType::Win, GameResultType::WinHard};

using game_screen::FadesDone;
using game_screen::FirstMarkedZone;
using game_screen::FirstOfferedIntensity;
using game_screen::ReadyForMove;
using game_screen::Shown;
using game_screen::Tappable;
using menu_lookup::MenuObject;
using menu_lookup::MenuRevealed;

// A missing menu or window manager counts as not settled, so a wait on this goes on polling
// instead of following a null pointer.
bool WindowsSettled() {
    const UIMenuManager* menu = UIMenuManager::single.get();
    return menu != nullptr && menu->actionWindowsManager &&
           !menu->actionWindowsManager->isAnimatingWindow;
}

// The simulated clock and the scripted input feed.
class HeadlessDriver : public ScreenDriver {
public:
    explicit HeadlessDriver(Engine& engine) : runner(engine), input(runner) {}
    void RunFrame() override { runner.RunFrame(); }
    void Tap(Vector2 screenPoint) override { input.Tap(screenPoint); }

private:
    // Has to stay declared before input, which is constructed from it.
    HeadlessRunner runner;
    ScriptedInput input;
};

// Holds the engine and the swapped preference store for the length of one walk. The constructor
// queues the menu scene and runs no frame itself; Run does the walking and the destructor puts the
// player's store back.
class Tour {
public:
    explicit Tour(const ScreenTourOptions& options)
        : options(options),
          savedStore(FreshSave()),
          engine(MakeEngineOptions(options)),
          driver(options.makeDriver ? options.makeDriver(engine)
                                    : std::make_unique<HeadlessDriver>(engine)) {
        // The scenes have to be registered before LoadScene asks for one by name, and the
        // placeholder clips are given before the menu scene is loaded.
        SceneRegistry::RegisterScenes(engine);
        SceneRegistry::CancelPendingGame();
        if (!options.realPackages) SceneRegistry::GivePlaceholderClips();
        SceneRegistry::ClearSceneStatics();
        engine.LoadScene(SceneRegistry::menuScene);
    }
    // The body runs before the members are destroyed, so the player's store is back in place while
    // the engine and the driver still exist.
    ~Tour() {
        SceneRegistry::CancelPendingGame();
        SceneRegistry::ClearSceneStatics();
        CachedVideos::Clear();
        Preferences::Install(std::move(savedStore));
    }

    // Takes the steps in table order up to the first failure or the last screen asked for. A
    // lastScreen that matches no visited name does not stop the walk, which then runs to its end
    // and still counts as finished.
    ScreenTourResult Run() {
        using Step = Status (Tour::*)();
        static constexpr Step steps[] = {
            &Tour::StartUp, &Tour::MainMenuWindows, &Tour::Profile,     &Tour::LevelWindow,
            &Tour::Guide,   &Tour::GameWindows,     &Tour::PlayAndLook, &Tour::Finals};
        for (Step step : steps) {
            if (const Status done = (this->*step)(); !done) {
                result.problem = done.Error();
                return result;
            }
            // Looked at between steps, so the step that reached the last screen is played out
            // first. With lastScreen "settings", the info and statistics windows are still opened
            // and closed, without being recorded, and a failure there still fails the walk.
            if (reachedLast) break;
        }
        result.finished = true;
        return result;
    }

private:
    // The walk plays on a save of its own, so the player's progress neither shapes the
    // screens nor takes the walk's game; only the language is carried over.
    static std::unique_ptr<PreferenceStore> FreshSave() {
        // Read before the swap, since afterwards Preferences answers from the new empty store. An
        // empty language is not written, which leaves the key unset.
        const std::string language = Preferences::GetString(SaveManager::langKey);
        auto previous = Preferences::Install(std::make_unique<MemoryPreferenceStore>());
        if (!language.empty()) Preferences::SetString(SaveManager::langKey, language);
        return previous;
    }

    static EngineOptions MakeEngineOptions(const ScreenTourOptions& options) {
        EngineOptions e;
        e.seed = options.seed;
        return e;
    }

    static Status Fail(const std::string& why) { return Status::Failure(why); }

    // Tests the condition before each frame and once more after the last. A limit of 900 gives up
    // to 900 frames and 901 tests, and a condition that already holds runs no frame at all.
    bool StepUntil(const std::function<bool()>& condition, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (condition()) return true;
            driver->RunFrame();
        }
        return condition();
    }

    // Works out the point at the moment of the tap, so an object that has moved since it was
    // looked up is hit where it is now. Callers check their pointers for null first.
    void Tap(const GameObject& object) { driver->Tap(AutoPlayer::ScreenPointOf(object)); }

    // Once the last screen has been reached this returns at once: no settling frames, no name, no
    // callback. The name is recorded before atScreen is called, and an empty lastScreen never
    // matches because each screen has a name.
    void Look(const std::string& name) {
        if (reachedLast) return;
        driver->RunFrames(settleFrames);
        result.screens.push_back(name);
        if (options.atScreen) options.atScreen(name);
        reachedLast = name == options.lastScreen;
    }

    // The step table takes methods without arguments, so this binds the look flag for the walk's
    // first move; PlayToResult makes the later moves with false.
    Status PlayAndLook() { return PlayMove(true); }

    Status StartUp() {
        if (!StepUntil([] { return UIMenuManager::single && StartupLoadingScreen::single; },
                       stepFrames)) {
            return Fail("the menu scene did not load");
        }
        // As the first package task shows its progress on the way in.
        StartupLoadingScreen::ShowBar(true);
        // Any part-filled value would do for the picture; nothing later in the walk reads it.
        StartupLoadingScreen::SetProgress(0.4f);
        // The menu fades in from black behind the bar first.
        driver->RunFrames(startupFadeFrames);
        Look("startup-loading");
        // As a package task reports one that cannot be had.
        StartupLoadingScreen::ShowFailure("Mirel", "The content could not be downloaded", [] {});
        Look("startup-failure");
        // Fetched only now, after the frames that Look has run, and tested for null together with
        // its button before the tap.
        const StartupLoadingScreen* loading = StartupLoadingScreen::single.get();
        if (loading == nullptr ||
            !Tappable(loading->retryButton ? loading->retryButton->gameObject() : nullptr)) {
            return Fail("the failure message has no Retry to tap");
        }
        // The retry callback given above is empty, so this tap starts no download. The start-up is
        // ended below, or by the package tasks where they run.
        Tap(*loading->retryButton->gameObject());
        driver->RunFrame();
        // Where no package task runs, nothing else ends the start-up.
        if (!options.realPackages || !SceneRegistry::PackageTasksRun()) {
            CachedVideos::LoadingComplete();
        }
        if (!StepUntil(MenuRevealed, revealFrames)) return Fail("the menu was not revealed");
        Look("main-menu");
        return Status::Success();
    }

    // The button name is a path part under MenuPanel/MenuButtons and the window name is looked up
    // with its Close child: "Settings" and "SettingsWindow" give MenuPanel/MenuButtons/Settings
    // and SettingsWindow/Close. It returns with the window closed again, so that the next call
    // finds the main menu's buttons uncovered.
    Status OpenAndClose(const char* button, const char* window, const Ref<GameObject>& shown,
                        const std::string& name) {
        GameObject* open = MenuObject(std::string("MenuPanel/MenuButtons/") + button);
        GameObject* close = MenuObject(std::string(window) + "/Close");
        if (open == nullptr || close == nullptr || !shown) {
            return Fail(std::string("the menu has no ") + window);
        }
        Tap(*open);
        // Both parts are needed: the manager must have stopped animating and the window must have
        // full scale. Just after the tap the window may still be small while no animation has
        // begun.
        if (!StepUntil([&] { return WindowsSettled() && shown->transform().localScale.x >= 1; },
                       stepFrames)) {
            return Fail(std::string(window) + " did not open");
        }
        Look(name);
        Tap(*close);
        // A closed window may be switched off or merely shrunk to nothing, so either one is
        // accepted once the animation is over.
        if (!StepUntil(
                [&] {
                    return WindowsSettled() &&
                           (!shown->activeSelf() || shown->transform().localScale.x <= 0);
                },
                stepFrames)) {
            return Fail(std::string(window) + " did not close");
        }
        return Status::Success();
    }

    Status MainMenuWindows() {
        UIMenuManager* menu = UIMenuManager::single.get();
        VELMORA_TRY(OpenAndClose("Settings", "SettingsWindow", menu->settingsWindow, "settings"));
        VELMORA_TRY(OpenAndClose("Info", "InfoWindow", menu->infoWindow, "info"));
        return OpenAndClose("Rating", "StatisticWindow", menu->statisticWindow, "statistics");
    }

    Status OpenCards() {
        GameObject* start = MenuObject(std::string("MenuPanel/") + MenuScene::startGameName);
        if (start == nullptr) return Fail("the menu has no start button");
        Tap(*start);
        // Looks the menu up afresh on each poll. The exact comparison with 1 holds once the list
        // has come to rest at full size, and isStarted must have gone back to false as well.
        auto shown = [] {
            const UIMenuManager* menu = UIMenuManager::single.get();
            return menu != nullptr && !menu->isStarted && menu->girlsList &&
                   menu->girlsList->transform().localScale.x == 1.0f;
        };
        if (!StepUntil(shown, stepFrames)) return Fail("the episode cards did not open");
        return Status::Success();
    }

    // A save with the first photo won, so that the album has a picture to open.
    static void UnlockFirstPhoto() {
        // Signature 1 belongs to the episode whose first card Profile opens, so the photo has to
        // be unlocked under this key to appear in that album.
        const std::string key = SaveManager::PhotosKey(SceneRegistry::SignatureOf(1));
        std::optional<PhotoRecord> record = PhotoRecord::Parse(SaveManager::GetPhotosValid(key));
        // Photo indexes start at 0 here. The save is written only if the stored text parsed and
        // Unlock returned true; otherwise nothing changes and Profile fails later for want of an
        // unlocked photo.
        if (record && record->Unlock(0)) SaveManager::SetPhotosValid(key, record->Format());
    }

    Status Profile() {
        // Comes before the cards are opened, so the photo is already in the save when the album is
        // filled.
        UnlockFirstPhoto();
        VELMORA_TRY(OpenCards());
        Look("cards");
        UIMenuManager* menu = UIMenuManager::single.get();
        const AboutGirlManager* profile = menu->aboutGirlManager.get();
        GameObject* about = MenuObject("CharPanel/GirlsList/Card1/Body/Avatar/About");
        if (profile == nullptr || about == nullptr) return Fail("the first card has no profile");
        Tap(*about);
        // Asked again at each use instead of kept, because the holder may not exist until the
        // profile has opened.
        auto holder = [profile] { return profile->Objects().photosHolder.get(); };
        if (!StepUntil([&] { return holder() != nullptr && holder()->ChildCount() > 0; },
                       stepFrames)) {
            return Fail("the album did not open");
        }
        Look("profile");
        // The unlocked card the album shows in its middle: its tap opens the full view.
        const GameObject* viewport = holder()->parent() != nullptr ? holder()->parent() : holder();
        // Measured on the holder's parent where there is one, as the holder itself carries the
        // cards and its own place need not be the visible middle.
        const Vector2 middle = AutoPlayer::ScreenPointOf(*viewport);
        GameObject* photo = nullptr;
        float nearest = 0;
        for (std::size_t i = 0; i < holder()->ChildCount(); ++i) {
            GameObject* card = holder()->GetChild(i);
            // A card counts as unlocked when it has a second child and that child is switched off;
            // a card with fewer children is passed over.
            if (card->ChildCount() <= 1 || card->GetChild(1)->activeSelf()) continue;
            const float distance = (AutoPlayer::ScreenPointOf(*card) - middle).Magnitude();
            // Keeps the nearest so far: distances of 300, 40 and 260 leave the second card chosen.
            // The strict comparison lets the earlier card win a tie.
            if (photo == nullptr || distance < nearest) {
                photo = card;
                nearest = distance;
            }
        }
        if (photo == nullptr) return Fail("the album shows no unlocked photo");
        // No tap lies between "profile" and "album"; the second name stands for the same view once
        // an unlocked photo has been found in it.
        Look("album");
        Tap(*photo);
        if (!StepUntil([menu] { return Shown(menu->fullViewBackObj.get()); }, stepFrames)) {
            return Fail("the unlocked photo did not open its full view");
        }
        Look("full-view");
        Tap(*menu->fullViewBackObj.get());
        if (!StepUntil([menu] { return !Shown(menu->fullViewBackObj.get()); }, stepFrames)) {
            return Fail("the full view did not close");
        }
        return Back();
    }

    // The back button, once, back to the cards.
    Status Back() {
        UIMenuManager* menu = UIMenuManager::single.get();
        GameObject* back = menu->backButton ? menu->backButton->gameObject() : nullptr;
        if (!StepUntil([&] { return Tappable(back); }, stepFrames)) {
            return Fail("the back button does not take taps");
        }
        Tap(*back);
        // Runs a fixed number of frames without testing where the tap led; LevelWindow does its
        // own waiting for the first card's Choose button.
        driver->RunFrames(settleFrames);
        return Status::Success();
    }

    Status LevelWindow() {
        UIMenuManager* menu = UIMenuManager::single.get();
        LevelsWindowManager* levels = menu->levelsManager.get();
        GameObject* choose = MenuObject("CharPanel/GirlsList/Card1/WhiteZone/Choose");
        if (choose == nullptr || levels == nullptr) return Fail("the first card has no Choose");
        if (!StepUntil([&] { return Tappable(choose); }, stepFrames)) {
            return Fail("the first card's Choose does not take taps");
        }
        Tap(*choose);
        // Status here is the level window's own state, not the result type these steps return.
        if (!StepUntil([levels] { return levels->Status() && !levels->IsAnimating(); },
                       stepFrames)) {
            return Fail("the first card did not open its levels");
        }
        const auto& elements = levels->LevelElements();
        // The locked level is index 4, so at least five elements are needed, and the two that get
        // tapped must not be empty references.
        if (elements.size() <= lockedLevel || !elements[0] || !elements[lockedLevel]) {
            return Fail("the level window has too few levels");
        }
        // No condition is awaited after this tap, as a locked level does not become the current
        // one; the settling frames in Look are all it gets.
        Tap(*elements[lockedLevel]->gameObject());
        Look("level-locked");
        const LevelElement* first = elements[0].get();
        Tap(*first->gameObject());
        // Comparing with this very element proves that the tap on the first level was accepted,
        // since a level chosen by other means would not match.
        if (!StepUntil([first] { return LevelElement::currLevel.get() == first; }, stepFrames)) {
            return Fail("the first level did not open");
        }
        Look("level-open");
        return Status::Success();
    }

    Status Guide() {
        UIMenuManager* menu = UIMenuManager::single.get();
        GameObject* start = MenuObject(std::string("LevelsPanel/") + MenuScene::levelStartName);
        GameObject* next = MenuObject(std::string("UserGuidePanel/") + MenuScene::guideNextName);
        UserGuide* guide = menu->userGuide.get();
        if (start == nullptr || next == nullptr || guide == nullptr) {
            return Fail("the level window has no start button or the menu no guide");
        }
        Tap(*start);
        if (!StepUntil(
                [menu] { return menu->userGuidePanel && menu->userGuidePanel->activeSelf(); },
                stepFrames)) {
            return Fail("the start button did not show the guide");
        }
        // Page 0 is recorded as "guide-page-1" and then Next is tapped, up to page 3. The same
        // button on that fourth page starts the game, so the wait after the loop is for the
        // GameManager and not for another page.
        for (int page = 0; page < guidePages; ++page) {
            if (!StepUntil([&] { return guide->CurrentPage() == page && !guide->IsChanging(); },
                           stepFrames)) {
                return Fail("the guide did not turn to page " + std::to_string(page + 1));
            }
            Look("guide-page-" + std::to_string(page + 1));
            Tap(*next);
        }
        if (!StepUntil([] { return GameManager::single.get() != nullptr; }, stepFrames)) {
            return Fail("the guide's play did not load the game");
        }
        return Status::Success();
    }

    Status GameWindows() {
        // Uses the long limit because the game's opening plays before the first move is offered;
        // the later waits in this step use the short one.
        if (!StepUntil(ReadyForMove, gameStartFrames)) return Fail("the game never offered a move");
        UIGameManager* screen = UIGameManager::single.get();
        GameObject* menu = screen->menuButton.get();
        GameObject* question = screen->exitQuestionLabel.get();
        if (!Tappable(menu) || question == nullptr) return Fail("the menu button cannot be tapped");
        Tap(*menu);
        // The question pauses the game, so the pause flag tells that it has opened.
        if (!StepUntil([] { return GameManager::isPaused(); }, stepFrames)) {
            return Fail("the exit question did not open");
        }
        Look("exit-question");
        // Its first answer goes on with the game.
        Tap(*question->GetComponentInChildren<Button>()->gameObject());
        if (!StepUntil(ReadyForMove, stepFrames)) return Fail("the game did not go on");

        const Inventory* tools = Inventory::single.get();
        // The size is tested before indexing, so an inventory with fewer than four tools ends in
        // the failure below.
        GameObject* extra = tools->itemsObjects.size() > static_cast<std::size_t>(extraTool)
                                ? tools->itemsObjects[static_cast<std::size_t>(extraTool)]
                                : nullptr;
        GameObject* lock = extra != nullptr && extra->ChildCount() > lockChild
                               ? extra->GetChild(lockChild)
                               : nullptr;
        if (!Tappable(lock)) return Fail("the extra tool shows no lock to tap");
        Tap(*lock);
        if (!StepUntil([screen] { return Shown(screen->adsScreen.get()); }, stepFrames)) {
            return Fail("the extra tool's lock offered no advertisement");
        }
        Look("advertisement");
        GameObject* decline = screen->skipAdButton ? screen->skipAdButton->gameObject() : nullptr;
        if (!Tappable(decline)) return Fail("the advertisement offer cannot be declined");
        // Declining leads back to a game that waits for a move, which is the state PlayAndLook
        // starts from.
        Tap(*decline);
        if (!StepUntil(ReadyForMove, stepFrames)) return Fail("the game did not go on");
        return Status::Success();
    }

    // The first tool, its first marked zone and the first intensity offered; with `look`
    // the screens of the choice, the move and the roulette on the way.
    Status PlayMove(bool look) {
        const GameObject* tool = nullptr;
        for (const GameObject* candidate : Inventory::single->itemsObjects) {
            const ItemHandler* item = candidate->GetComponent<ItemHandler>();
            // Leaves out the extra tool even when it can be tapped, since its lock leads to the
            // advertisement offer and not to a marked zone.
            if (Tappable(candidate) && item != nullptr && item->ID != extraTool) {
                tool = candidate;
                break;
            }
        }
        if (tool == nullptr) return Fail("no tool can be tapped");
        const ItemHandler* item = tool->GetComponent<ItemHandler>();
        Tap(*tool);
        // Waits for the tool to be the current one as well as for a marked zone, so that the zone
        // taken next belongs to this choice.
        if (!StepUntil([&] { return ItemHandler::currItem.get() == item && FirstMarkedZone(); },
                       stepFrames)) {
            return Fail("the tool marked no zone");
        }
        Ref<BodyPart> zone(FirstMarkedZone());
        Tap(*zone->gameObject());
        // The reference is tested on each poll before it is followed. The zone must be the current
        // one and at rest, and an intensity must be on offer.
        if (!StepUntil(
                [&] {
                    return zone && !zone->isAnimating &&
                           BodyPart::currBodyPart.get() == zone.get() && FirstOfferedIntensity();
                },
                stepFrames)) {
            return Fail("the zone offered no intensity");
        }
        if (look) Look("choosing");
        // Asked for again because Look may have run frames since the wait ended, and the earlier
        // offer could be gone.
        GameObject* intensity = FirstOfferedIntensity();
        if (intensity == nullptr) return Fail("the intensity went away");
        Tap(*intensity);
        // PlayToResult needs no more than the tap: its own loop runs the frames until the next
        // move is offered or the result is there.
        if (!look) return Status::Success();
        // A second into the move: its clip is playing and the roulette has not begun.
        Look("move");
        const UIGameManager* screen = UIGameManager::single.get();
        if (!StepUntil([&] { return screen->roulette && screen->roulette->GetState(); },
                       gameStartFrames)) {
            return Fail("the roulette never turned");
        }
        driver->RunFrames(rouletteFrames);
        if (reachedLast) return Status::Success();
        // Recorded by hand rather than through Look, whose 60 settling frames would run on past
        // the 20 chosen to catch the drum in motion. This repeats Look's bookkeeping, so a change
        // there belongs here too.
        result.screens.push_back("roulette");
        if (options.atScreen) options.atScreen("roulette");
        reachedLast = options.lastScreen == "roulette";
        return Status::Success();
    }

    // Shown alone is not enough: the window must also have grown to full scale and the fades must
    // be over, or a caller would look at it half drawn.
    bool FinalShown() {
        const UIGameManager* screen = UIGameManager::single.get();
        return screen != nullptr && screen->finalWindowTr != nullptr &&
               Shown(&screen->finalWindowTr->gameObject()) &&
               screen->finalWindowTr->localScale.x >= 1 && FadesDone();
    }

    // Plays the game on to its own result, the same move each time.
    Status PlayToResult() {
        for (std::int64_t frame = 0; frame < gameFrames; ++frame) {
            const GameManager* rules = GameManager::single.get();
            // Tested ahead of the move, so no further move is tried once the rules have set a
            // result.
            if (rules != nullptr && rules->gameResult) return Status::Success();
            if (ReadyForMove()) {
                VELMORA_TRY(PlayMove(false));
            } else {
                driver->RunFrame();
            }
        }
        return Fail("the game did not reach its result");
    }

    Status Finals() {
        VELMORA_TRY(PlayToResult());
        // Copied out before the other results are shown, so the comparison in the loop keeps to
        // what the game itself reached.
        const GameResultType played = *GameManager::single->gameResult;
        if (!StepUntil([this] { return FinalShown(); }, gameStartFrames)) {
            return Fail("the final window did not show");
        }
        Look(std::string("final-") + autoplay_transcript::ResultName(played));
        for (GameResultType type : results) {
            // A game lost by DefeatTimer shows that window first and then DefeatLives, DefeatSens,
            // Win and WinHard: five screens, none of them twice.
            if (type == played) continue;
            UIGameManager::GameResult(type);
            // The previous final window still satisfies FinalShown at this point, so without these
            // frames the wait below could end at once on the old window.
            driver->RunFrames(settleFrames);
            if (!StepUntil([this] { return FinalShown(); }, stepFrames)) {
                return Fail(std::string("the final window of ") +
                            autoplay_transcript::ResultName(type) + " did not show");
            }
            Look(std::string("final-") + autoplay_transcript::ResultName(type));
        }
        return Status::Success();
    }

    // A reference to the caller's options, which must outlive the tour; RunScreenTour meets this
    // by keeping the tour inside its own call.
    const ScreenTourOptions& options;
    // The player's store, kept while the walk's own is installed. Declared before the engine so
    // that the swap is done by the time the engine is built.
    std::unique_ptr<PreferenceStore> savedStore;
    Engine engine;
    // Declared after the engine it was made for, and so destroyed before it.
    std::unique_ptr<ScreenDriver> driver;
    ScreenTourResult result;
    bool reachedLast = false;
};

}  // namespace

const std::vector<std::string>& ScreenTourNames() {
    // Built once, on the first call: 21 fixed names and the five finals make 26. The fixed names
    // repeat the strings the steps pass to Look, so a renamed or added screen has to be changed in
    // both places. The finals stand in table order, while a walk shows the game's own result
    // first.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all = {
            "startup-loading", "startup-failure", "main-menu",     "settings",     "info",
            "statistics",      "cards",           "profile",       "album",        "full-view",
            "level-locked",    "level-open",      "guide-page-1",  "guide-page-2", "guide-page-3",
            "guide-page-4",    "exit-question",   "advertisement", "choosing",     "move",
            "roulette"};
        for (GameResultType type : results) {
            all.push_back(std::string("final-") + autoplay_transcript::ResultName(type));
        }
        return all;
    }();
    return names;
}

// The result is returned by value and the tour ends with this call, so the player's preferences
// are back when the caller reads it, after a failed walk as well. During atScreen the walk's own
// store is still installed.
ScreenTourResult RunScreenTour(const ScreenTourOptions& options) {
    Tour tour(options);
    return tour.Run();
}

}  // namespace velmora
