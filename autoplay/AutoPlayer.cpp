#include "autoplay/AutoPlayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <sstream>
#include <thread>

#include "content/EpisodeData.h"
#include "content/SaveManager.h"
#include "content/episodes/LevelKey.h"
#include "content/localization/LocalizationManager.h"
#include "content/packages/BundlesDownloadHandler.h"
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
#include "platform/headless/HeadlessRunner.h"
#include "platform/headless/ScriptedInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/BlackScreen.h"
#include "presentation/ProgressBar.h"
#include "shell/GameScreenState.h"
#include "shell/MenuLookup.h"
#include "shell/MenuScene.h"
#include "shell/SceneRegistry.h"
#include "shell/StartupLoadingScreen.h"
#include "autoplay/players/GameView.h"
#include "autoplay/players/RandomPlayer.h"

namespace velmora {
namespace {

constexpr const char* zoneNames[] = {"soles", "thighs", "belly", "underarms", "neck"};
// How long a tap may take to show its effect before the bot calls the game stuck: a tool's
// marks show within a frame, a zone's "Show" lasts well under a second.
constexpr int tapEffectFrames = 600;
// The lock overlay of the extra tool is its button's child 1.
constexpr std::size_t lockChild = 1;
constexpr int extraTool = 3;
// A tap the screen did not take (a window closing, an element still moving into place) is
// tried again after a few frames, a few times.
constexpr int tapAttempts = 5;
constexpr int tapSettleFrames = 10;

const char* ZoneName(int zone) {
    return zone >= 0 && zone < 5 ? zoneNames[zone] : "?";
}

using game_screen::Shown;
using game_screen::Tappable;

bool Shown(const Ref<GameObject>& object) {
    return Shown(object.get());
}

float SessionScore() {
    const GameManager* rules = GameManager::single.get();
    return rules != nullptr && rules->sessionInfo ? rules->sessionInfo->score() : 0.0f;
}

std::string Number(float value) {
    return ProgressBar::FormatGeneral(value);
}

std::string OneDecimal(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
    return text;
}

// The menu: a reveal takes the start-up's half second, the wait for the background and one
// play of the feather; a panel or window grows in well under a second.
constexpr int menuRevealFrames = 3000;
constexpr int menuStepFrames = 600;
// An advertisement counts down a few seconds of real time; the offer's accept button is given
// this long to put one on the screen.
constexpr int adStartFrames = 120;
constexpr int adWatchFrames = 60 * 60;
// The menu's level window shows this many level buttons.
constexpr int menuLevels = 10;
// A card of the album: its status text is child 1, hidden once the photo is unlocked.
constexpr std::size_t photoStatusChild = 1;

using menu_lookup::MenuObject;
using menu_lookup::MenuRevealed;

bool SelectionShown() {
    const UIMenuManager* menu = UIMenuManager::single.get();
    return menu != nullptr && !menu->isStarted && menu->girlsList &&
           menu->girlsList->transform().localScale.x == 1.0f;
}

// The saved photo flags of an episode ("7:0|0|1|..."), one per photo; a flag that is missing
// or not 1 reads as locked.
std::vector<bool> SavedPhotos(const std::string& signature) {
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
    for (const auto& [girl, loaded] : BundlesDownloadHandler::caches) {
        if (!loaded) return true;
    }
    return false;
}

int EpisodeNumber(const std::string& signature) {
    const auto& all = SceneRegistry::EpisodeSignatures();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i] == signature) return static_cast<int>(i) + 1;
    }
    return 0;
}

}  // namespace

AutoPlayer::AutoPlayer(HeadlessRunner& runner, Options options)
    : runner(runner),
      options(options),
      input(std::make_unique<ScriptedInput>(runner)),
      random(options.seed) {
    if (!this->options.player) this->options.player = std::make_shared<RandomPlayer>();
}

AutoPlayer::~AutoPlayer() = default;

std::size_t AutoPlayer::Pick(std::size_t count) {
    // The plain modulus of the generator's output: the generator is fully specified by the
    // standard, the library's distributions are not, and a transcript must not change with
    // the library.
    return static_cast<std::size_t>(random() % count);
}

void AutoPlayer::Step() {
    runner.RunFrame();
    ++frames;
    const UIGameManager* screen = UIGameManager::single.get();
    const GameRoulette* roulette = screen != nullptr ? screen->roulette.get() : nullptr;
    if (roulette == nullptr) return;
    if (roulette->GetState()) {
        rouletteSpinning = true;
    } else if (rouletteSpinning) {
        rouletteSpinning = false;
        lastRoulette = roulette->GetCurrNumber();
    }
}

bool AutoPlayer::StepUntil(const std::function<bool()>& condition, int count) {
    for (int i = 0; i < count; ++i) {
        if (condition()) return true;
        Step();
    }
    return condition();
}

Vector2 AutoPlayer::ScreenPointOf(const GameObject& object) {
    Vector3 world = object.transform().position();
    if (const RectTransform* rect = object.GetTransform<RectTransform>()) {
        const auto corners = rect->GetWorldCorners();
        world = (corners[0] + corners[2]) * 0.5f;
    }
    const Camera* camera = Camera::main();
    if (camera == nullptr) return {};
    return camera->WorldToScreenPoint(world).XY();
}

void AutoPlayer::Tap(const GameObject& object) {
    input->Tap(ScreenPointOf(object));
    // The tap ran two frames on the runner.
    frames += 2;
}

bool AutoPlayer::TapUntil(const GameObject& object, const std::function<bool()>& tookIt) {
    for (int attempt = 0; attempt < tapAttempts; ++attempt) {
        Tap(object);
        if (StepUntil(tookIt, tapSettleFrames)) return true;
    }
    return false;
}

bool AutoPlayer::ReadyForMove() const { return game_screen::ReadyForMove(); }

std::string AutoPlayer::WaitingFor() const {
    const GameManager* rules = GameManager::single.get();
    const UIGameManager* screen = UIGameManager::single.get();
    if (rules == nullptr || screen == nullptr) return "no game scene";
    if (rules->gameResult) return "the final window";
    if (!GameManager::isStarted()) return "the start of the game";
    if (GameManager::isPaused()) return "the game is paused";
    const ProgressBar* indicators = screen->progressBar.get();
    if (indicators != nullptr && indicators->IsScoreTransferRunning()) {
        return "the indicators, still showing the move";
    }
    if (Shown(screen->lockOverlap)) return "the check of the bars";
    if (Inventory::single && !Shown(Inventory::single->holder)) return "the tool panel";
    return "a tool to tap";
}

bool AutoPlayer::FinalWindowShown() const {
    const UIGameManager* screen = UIGameManager::single.get();
    if (screen == nullptr || screen->finalWindowTr == nullptr) return false;
    return Shown(&screen->finalWindowTr->gameObject()) && screen->finalWindowTr->localScale.x >= 1;
}

bool AutoPlayer::MakeMove(std::string& problem) {
    // A tool the player can tap: shown, its button on, and not behind the extra tool's lock.
    std::vector<const GameObject*> tools;
    for (const GameObject* tool : Inventory::single->itemsObjects) {
        if (!Tappable(tool)) continue;
        const ItemHandler* item = tool->GetComponent<ItemHandler>();
        if (item == nullptr) continue;
        if (item->ID == extraTool && tool->ChildCount() > lockChild &&
            tool->GetChild(lockChild)->activeSelf()) {
            continue;
        }
        tools.push_back(tool);
    }
    if (tools.empty()) {
        problem = "no tool can be tapped";
        return false;
    }
    // The player model chooses each step among what the screen offers (its index is kept in
    // range, so a faulty model cannot make the bot tap outside the offer).
    PlayerModel& player = *options.player;
    const GameView view = ReadGameView().value_or(GameView{});
    std::vector<int> toolIds;
    for (const GameObject* offer : tools) toolIds.push_back(offer->GetComponent<ItemHandler>()->ID);
    const GameObject* tool =
        tools[std::min(player.ChooseTool(view, toolIds, random), tools.size() - 1)];
    const ItemHandler* item = tool->GetComponent<ItemHandler>();
    const int toolId = item->ID;
    if (!TapUntil(*tool, [item] { return ItemHandler::currItem.get() == item; })) {
        problem = "tool " + std::to_string(toolId) + " did not take the tap";
        return false;
    }

    auto markedZones = [] {
        std::vector<BodyPart*> zones;
        for (const auto& [id, zone] : BodyPart::bodyPartsRefs) {
            BodyPart* part = zone.get();
            if (part != nullptr && part->isEnabled && !part->isAnimating &&
                Shown(part->gameObject())) {
                zones.push_back(part);
            }
        }
        return zones;
    };
    if (!StepUntil([&] { return !markedZones().empty(); }, tapEffectFrames)) {
        problem = "tool " + std::to_string(toolId) + " marked no zone";

        return false;
    }
    const std::vector<BodyPart*> zones = markedZones();
    std::vector<int> zoneIds;
    for (const BodyPart* offer : zones) zoneIds.push_back(offer->ID);
    BodyPart* zone =
        zones[std::min(player.ChooseZone(view, toolId, zoneIds, random), zones.size() - 1)];
    const int zoneId = zone->ID;
    if (!TapUntil(*zone->gameObject(), [zone] { return BodyPart::currBodyPart.get() == zone; })) {
        problem = "zone " + std::to_string(zoneId) + " did not take the tap";
        return false;
    }

    auto offered = [] {
        std::vector<const GameObject*> buttons;
        const PowerBar* panel = PowerBar::single.get();
        if (panel == nullptr) return buttons;
        for (const GameObject* button : panel->Buttons) {
            if (Tappable(button)) buttons.push_back(button);
        }
        return buttons;
    };
    Ref<BodyPart> opened(zone);
    const bool panelOpen = StepUntil(
        [&] {
            return opened && !opened->isAnimating && BodyPart::currBodyPart.get() == opened.get() &&
                   !offered().empty();
        },
        tapEffectFrames);
    if (!panelOpen) {
        problem = "zone " + std::to_string(zoneId) + " offered no intensity";
        return false;
    }
    const std::vector<const GameObject*> buttons = offered();
    std::vector<Power> powers;
    for (const GameObject* offer : buttons) {
        const auto& all = PowerBar::single->Buttons;
        powers.push_back(static_cast<Power>(std::find(all.begin(), all.end(), offer) - all.begin()));
    }
    const GameObject* button = buttons[std::min(
        player.ChoosePower(view, toolId, zoneId, powers, random), buttons.size() - 1)];
    AutoplayMove move;
    move.move = static_cast<int>(moves.size()) + 1;
    move.tool = toolId;
    move.zone = zoneId;
    for (std::size_t i = 0; i < PowerBar::single->Buttons.size(); ++i) {
        if (PowerBar::single->Buttons[i] == button) move.power = static_cast<Power>(i);
    }
    // The multiplier changes only in the area check after a move, so the one in force now is
    // the one the drawn number will be multiplied by.
    move.multiplier = GameManager::GetMultiplier();
    lastRoulette = -1;
    rouletteSpinning = false;
    current = move;
    const PowerHandler* handler = button->GetComponent<PowerHandler>();
    if (!TapUntil(*button, [handler] { return PowerHandler::currPower.get() == handler; })) {
        current.reset();
        problem = "intensity " + std::string(PowerName(move.power)) + " did not take the tap";
        return false;
    }
    return true;
}

void AutoPlayer::FinishMove(const std::function<void(const AutoplayMove&)>& onMove) {
    if (!current) return;
    AutoplayMove move = *current;
    current.reset();
    move.roulette = lastRoulette;
    if (move.roulette >= 0) {
        // As the counter writes it: the single-precision product, halves away from zero.
        move.points =
            static_cast<int>(std::round(static_cast<float>(move.roulette) * move.multiplier));
    }
    move.score = SessionScore();
    move.anger = GameManager::GetAnger();
    if (const GameManager* rules = GameManager::single.get()) move.lives = rules->lives;
    moves.push_back(move);
    if (const auto after = ReadGameView()) options.player->MoveFinished(*after, move.roulette);
    if (onMove) onMove(move);
}

AutoplayResult AutoPlayer::Play(const std::function<void(const AutoplayMove&)>& onMove) {
    AutoplayResult result;
    moves.clear();
    current.reset();
    openingSkipped = false;
    windowsVisited = false;
    const std::int64_t firstFrame = frames;
    while (frames - firstFrame < options.maxFrames) {
        const GameManager* rules = GameManager::single.get();
        if (rules != nullptr && rules->gameResult) {
            FinishMove(onMove);
            if (FinalWindowShown()) {
                result.finished = true;
                result.result = rules->gameResult;
                break;
            }
            Step();
            continue;
        }
        if (ReadyForMove()) {
            FinishMove(onMove);
            if (options.windowsBeforeMove == static_cast<int>(moves.size()) + 1 &&
                !windowsVisited) {
                windowsVisited = true;
                if (!VisitWindows(result.problem)) break;
                continue;
            }
            if (!MakeMove(result.problem)) break;
            continue;
        }
        const UIGameManager* screen = UIGameManager::single.get();
        if (screen != nullptr && options.skipOpening && !openingSkipped &&
            Tappable(screen->skipButton.get())) {
            openingSkipped = true;
            Tap(*screen->skipButton.get());
            continue;
        }
        if (screen != nullptr && options.skipMoveVideos && current &&
            Tappable(screen->skipVideoButton.get())) {
            Tap(*screen->skipVideoButton.get());
            continue;
        }
        Step();
    }
    if (!result.finished && result.problem.empty()) {
        result.problem = "the game did not reach its final window in " +
                         std::to_string(options.maxFrames) + " frames";
        result.problem += " (" + WaitingFor() + ")";
    }
    result.score = SessionScore();
    result.goal = GameManager::scoreGoal();
    result.moves = static_cast<int>(moves.size());
    if (const EpisodeData* episode = EpisodeData::selectedData.get()) {
        result.episode = EpisodeNumber(episode->GetSignature());
        result.level = episode->level + 1;
    }
    result.frames = frames - firstFrame;
    return result;
}

bool AutoPlayer::VisitWindows(std::string& problem) {
    UIGameManager* screen = UIGameManager::single.get();
    GameObject* menu = screen->menuButton.get();
    GameObject* question = screen->exitQuestionLabel.get();
    if (!Tappable(menu) || question == nullptr) {
        problem = "the menu button cannot be tapped";
        return false;
    }
    if (!TapUntil(*menu, [] { return GameManager::isPaused(); })) {
        problem = "the exit question did not pause the game";
        return false;
    }
    // The question's first answer goes on with the game.
    GameObject* goOn = question->GetComponentInChildren<Button>()->gameObject();
    if (!TapUntil(*goOn, [] { return !GameManager::isPaused(); })) {
        problem = "going on from the exit question did not resume the game";
        return false;
    }
    const Inventory* tools = Inventory::single.get();
    GameObject* extra = tools->itemsObjects.size() > static_cast<std::size_t>(extraTool)
                            ? tools->itemsObjects[static_cast<std::size_t>(extraTool)]
                            : nullptr;
    GameObject* lock =
        extra != nullptr && extra->ChildCount() > lockChild ? extra->GetChild(lockChild) : nullptr;
    if (!Tappable(lock)) return true;
    if (!TapUntil(*lock, [] { return GameManager::isPaused(); })) {
        problem = "the advertisement offer did not pause the game";
        return false;
    }
    GameObject* decline = screen->skipAdButton ? screen->skipAdButton->gameObject() : nullptr;
    if (decline == nullptr || !TapUntil(*decline, [] { return !GameManager::isPaused(); })) {
        problem = "declining the advertisement did not resume the game";
        return false;
    }
    return true;
}

bool AutoPlayer::Replay() {
    const GameManager* rules = GameManager::single.get();
    const UIGameManager* screen = UIGameManager::single.get();
    if (rules == nullptr || screen == nullptr || !rules->gameResult) return false;
    Ref<GameManager> finished(GameManager::single.get());
    GameObject* replay = screen->replayButton ? screen->replayButton->gameObject() : nullptr;
    if (!Tappable(replay)) return false;
    Tap(*replay);
    // After a win the replay button offers the advertisement first; declining it goes on.
    if (const UIGameManager* offer = UIGameManager::single.get();
        offer != nullptr && Shown(offer->adsScreen) && offer->skipAdButton) {
        Tap(*offer->skipAdButton->gameObject());
    }
    return StepUntil([&finished] { return !finished && GameManager::single; }, tapEffectFrames);
}

bool AutoPlayer::RevealMenu(bool reveal, std::string& problem) {
    if (!StepUntil([] { return UIMenuManager::single && StartupLoadingScreen::single; },
                   menuStepFrames)) {
        problem = "the menu scene did not load";
        return false;
    }
    if (reveal) {
        // Once the screen is up, as the first girl's package task would end it.
        Step();
        CachedVideos::LoadingComplete();
    }
    // Packages arrive on a worker in real time while the simulated clock runs far faster: a
    // frame waits a little while one is on its way, so that the bound counts a player's wait.
    auto paced = [](const std::function<bool()>& condition) {
        return [condition] {
            if (condition()) return true;
            if (PackagesPending()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return false;
        };
    };
    if (!StepUntil(paced(MenuRevealed), menuRevealFrames)) {
        problem = "the menu was not revealed";
        return false;
    }
    // The other cards' packages, fetched behind the revealed menu, are given the same time to
    // land; one that fails shows on its card and is no reason to stop.
    StepUntil(paced([] { return !PackagesPending(); }), menuRevealFrames);
    return true;
}

bool AutoPlayer::OpenSelection(std::string& problem) {
    GameObject* start = MenuObject("MenuPanel/StartGame");
    if (start == nullptr) {
        problem = "the menu has no start button";
        return false;
    }
    Tap(*start);
    if (!StepUntil(SelectionShown, menuStepFrames)) {
        problem = "the episode selection did not open";
        return false;
    }
    return true;
}

bool AutoPlayer::ChangeSettings(const MenuFlowOptions& flow,
                                const std::function<void(const std::string&)>& onStep,
                                std::string& problem) {
    UIMenuManager* menu = UIMenuManager::single.get();
    GameObject* open = MenuObject("MenuPanel/MenuButtons/Settings");
    GameObject* close = MenuObject("SettingsWindow/Close");
    if (open == nullptr || close == nullptr || !menu->settingsWindow ||
        !menu->actionWindowsManager) {
        problem = "the menu has no settings window";
        return false;
    }
    auto settled = [menu] { return !menu->actionWindowsManager->isAnimatingWindow; };
    Tap(*open);
    if (!StepUntil(
            [&] { return settled() && menu->settingsWindow->transform().localScale.x >= 1.0f; },
            menuStepFrames)) {
        problem = "the settings window did not open";
        return false;
    }
    if (flow.switchLanguage) {
        GameObject* toggle = MenuObject("SettingsWindow/LangToggle");
        const Language before = LocalizationManager::CurrentLanguage();
        if (toggle == nullptr || !TapUntil(*toggle, [before] {
                return LocalizationManager::CurrentLanguage() != before;
            })) {
            problem = "the language toggle did not change the language";
            return false;
        }
        onStep(
            std::string("settings: language ") +
            (LocalizationManager::CurrentLanguage() == Language::Russian ? "Russian" : "English"));
    }
    if (flow.switchMusic) {
        GameObject* toggle = MenuObject("SettingsWindow/MusicToggle");
        const bool before = SaveManager::LoadMusic();
        if (toggle == nullptr ||
            !TapUntil(*toggle, [before] { return SaveManager::LoadMusic() != before; })) {
            problem = "the music toggle did not change the music";
            return false;
        }
        onStep(std::string("settings: music ") + (SaveManager::LoadMusic() ? "on" : "off"));
    }
    Tap(*close);
    if (!StepUntil(
            [&] {
                return settled() && (!menu->settingsWindow->activeSelf() ||
                                     menu->settingsWindow->transform().localScale.x <= 0.0f);
            },
            menuStepFrames)) {
        problem = "the settings window did not close";
        return false;
    }
    return true;
}

bool AutoPlayer::ChooseEpisodeAndLevel(const MenuFlowOptions& flow, std::string& problem) {
    UIMenuManager* menu = UIMenuManager::single.get();
    LevelsWindowManager* levels = menu->levelsManager.get();
    GameObject* choose =
        MenuObject("CharPanel/GirlsList/Card" + std::to_string(flow.episode) + "/WhiteZone/Choose");
    if (choose == nullptr || levels == nullptr) {
        problem = "the selection has no card " + std::to_string(flow.episode);
        return false;
    }
    Tap(*choose);
    if (!StepUntil([levels] { return levels->Status() && !levels->IsAnimating(); },
                   menuStepFrames)) {
        problem =
            "episode " + std::to_string(flow.episode) + " did not open its levels (is it locked?)";
        return false;
    }
    const auto& elements = levels->LevelElements();
    if (flow.level < 1 || static_cast<std::size_t>(flow.level) > elements.size() ||
        !elements[static_cast<std::size_t>(flow.level - 1)]) {
        problem = "the level window has no level " + std::to_string(flow.level);
        return false;
    }
    const LevelElement* element = elements[static_cast<std::size_t>(flow.level - 1)].get();
    Tap(*element->gameObject());
    if (!StepUntil([element] { return LevelElement::currLevel.get() == element; },
                   tapSettleFrames)) {
        problem = "level " + std::to_string(flow.level) + " is locked";
        return false;
    }
    return true;
}

bool AutoPlayer::StepThroughGuide(std::string& problem) {
    UIMenuManager* menu = UIMenuManager::single.get();
    GameObject* start = MenuObject(std::string("LevelsPanel/") + MenuScene::levelStartName);
    GameObject* next = MenuObject(std::string("UserGuidePanel/") + MenuScene::guideNextName);
    UserGuide* guide = menu->userGuide.get();
    if (start == nullptr || next == nullptr || guide == nullptr) {
        problem = "the level window has no start button or the menu no guide";
        return false;
    }
    Tap(*start);
    if (!StepUntil([menu] { return menu->userGuidePanel && menu->userGuidePanel->activeSelf(); },
                   menuStepFrames)) {
        problem = "the start button did not show the guide";
        return false;
    }
    // Three taps turn the pages; the fourth, on the last page, is Play.
    constexpr int pages = 4;
    for (int page = 0; page < pages; ++page) {
        if (!StepUntil(
                [guide, page] { return guide->CurrentPage() == page && !guide->IsChanging(); },
                menuStepFrames)) {
            problem = "the guide did not turn to page " + std::to_string(page + 1);
            return false;
        }
        Tap(*next);
    }
    if (!StepUntil([] { return GameManager::single.get() != nullptr; }, menuStepFrames)) {
        problem = "the guide's play did not load the game";
        return false;
    }
    return true;
}

bool AutoPlayer::TakeFinalChoice(bool another, bool watchAd,
                                 const std::function<void(const std::string&)>& onStep,
                                 bool& nextGame, std::string& problem) {
    nextGame = false;
    const GameManager* rules = GameManager::single.get();
    const UIGameManager* screen = UIGameManager::single.get();
    if (rules == nullptr || screen == nullptr || !rules->gameResult) {
        problem = "no final window";
        return false;
    }
    const GameResultType type = *rules->gameResult;
    Ref<GameManager> finished(GameManager::single.get());
    auto newGame = [&finished] { return !finished && GameManager::single; };
    GameObject* replay = screen->replayButton ? screen->replayButton->gameObject() : nullptr;
    if (another && Tappable(replay)) {
        if (type != GameResultType::Win) {
            Tap(*replay);
            if (!StepUntil(newGame, tapEffectFrames)) {
                problem = "the retry did not start the game again";
                return false;
            }
            onStep("retry");
            nextGame = true;
            return true;
        }
        // After a win the replay button offers the advertisement before the next level.
        Tap(*replay);
        if (!StepUntil([screen] { return Shown(screen->adsScreen); }, tapSettleFrames)) {
            problem = "the next level did not offer the advertisement";
            return false;
        }
        onStep("advertisement offered");
        bool watched = false;
        if (GameObject* accept = ButtonOf(screen->adsAcceptText); watchAd && Tappable(accept)) {
            Tap(*accept);
            StepUntil([&] { return newGame() || GameObject::Find("StandInAdvertisement"); },
                      adStartFrames);
            if (!newGame() && GameObject::Find("StandInAdvertisement") != nullptr) {
                StepUntil(newGame, adWatchFrames);
            }
            watched = newGame();
            onStep(watched ? "advertisement watched" : "advertisement not shown");
        }
        if (!watched) {
            GameObject* decline =
                screen->skipAdButton ? screen->skipAdButton->gameObject() : nullptr;
            if (!Tappable(decline)) {
                problem = "the advertisement offer cannot be declined";
                return false;
            }
            Tap(*decline);
            if (!StepUntil(newGame, tapEffectFrames)) {
                problem = "declining the advertisement did not start the next level";
                return false;
            }
            onStep("advertisement declined");
        }
        onStep("next level");
        nextGame = true;
        return true;
    }
    GameObject* menu = ButtonOf(screen->finalMenuText);
    if (!Tappable(menu)) {
        problem = "the final window has no way back to the menu";
        return false;
    }
    Tap(*menu);
    if (!StepUntil([] { return UIMenuManager::single.get() != nullptr; }, tapEffectFrames)) {
        problem = "the menu did not load after the game";
        return false;
    }
    onStep("back to menu");
    return true;
}

bool AutoPlayer::OpenAlbum(int episode, std::vector<int>& unlocked, bool& shown,
                           std::string& problem) {
    unlocked.clear();
    shown = false;
    // Only the first card's profile carries the album.
    if (episode != 1) return true;
    if (!OpenSelection(problem)) return false;
    UIMenuManager* menu = UIMenuManager::single.get();
    const AboutGirlManager* profile = menu->aboutGirlManager.get();
    GameObject* about = MenuObject("CharPanel/GirlsList/Card1/Body/Avatar/About");
    if (profile == nullptr || about == nullptr) {
        problem = "the first card has no profile";
        return false;
    }
    Tap(*about);
    auto holder = [profile] { return profile->Objects().photosHolder.get(); };
    if (!StepUntil([&] { return holder() != nullptr && holder()->ChildCount() > 0; },
                   menuStepFrames)) {
        problem = "the album did not open";
        return false;
    }
    // The album is built in one go; a few frames let its cards take their places.
    for (int i = 0; i < tapSettleFrames; ++i) Step();
    int photo = 0;
    for (std::size_t i = 0; i < holder()->ChildCount(); ++i) {
        const GameObject* card = holder()->GetChild(i);
        if (card->ChildCount() <= photoStatusChild) continue;
        ++photo;
        if (!card->GetChild(photoStatusChild)->activeSelf()) unlocked.push_back(photo);
    }
    shown = true;
    return true;
}

MenuFlowResult AutoPlayer::PlayFlow(const MenuFlowOptions& flow,
                                    const std::function<void(const std::string&)>& onStep,
                                    const std::function<void(const AutoplayMove&)>& onMove,
                                    const std::function<void(const AutoplayResult&)>& onResult) {
    MenuFlowResult r;
    if (!RevealMenu(flow.revealMenu, r.problem)) return r;
    onStep("menu revealed");
    if ((flow.switchLanguage || flow.switchMusic) && !ChangeSettings(flow, onStep, r.problem)) {
        return r;
    }
    if (!PlayVisit(flow, r, onStep, onMove, onResult)) return r;
    while (static_cast<int>(r.games.size()) < flow.totalGames) {
        if (!ReturnToMainMenu(r.problem)) return r;
        onStep("main menu");
        const MenuFlowOptions visit =
            DrawVisit(flow, flow.totalGames - static_cast<int>(r.games.size()));
        if (!PlayVisit(visit, r, onStep, onMove, onResult)) return r;
    }
    r.finished = true;
    return r;
}

bool AutoPlayer::PlayVisit(const MenuFlowOptions& visit, MenuFlowResult& r,
                           const std::function<void(const std::string&)>& onStep,
                           const std::function<void(const AutoplayMove&)>& onMove,
                           const std::function<void(const AutoplayResult&)>& onResult) {
    ++r.visits;
    const std::string signature = SceneRegistry::SignatureOf(visit.episode);
    const std::vector<bool> before = SavedPhotos(signature);
    if (!OpenSelection(r.problem)) return false;
    onStep("episode selection opened");
    if (!ChooseEpisodeAndLevel(visit, r.problem)) return false;
    onStep("episode " + std::to_string(visit.episode) + " chosen");
    onStep("level " + std::to_string(visit.level) + " chosen");
    if (!StepThroughGuide(r.problem)) return false;
    onStep("guide done");
    for (int game = 1; game <= std::max(visit.games, 1); ++game) {
        AutoplayResult played = Play(onMove);
        r.games.push_back(played);
        if (onResult) onResult(played);
        if (!played.finished) {
            r.problem = played.problem;
            return false;
        }
        bool nextGame = false;
        if (!TakeFinalChoice(game < visit.games, visit.watchAd, onStep, nextGame, r.problem)) {
            return false;
        }
        if (!nextGame) break;
    }
    if (!RevealMenu(visit.revealMenu, r.problem)) return false;
    onStep("menu revealed");
    std::vector<int> unlocked;
    bool shown = false;
    if (!OpenAlbum(visit.episode, unlocked, shown, r.problem)) return false;
    if (!shown) {
        onStep("album: none for episode " + std::to_string(visit.episode));
        return true;
    }
    r.albumShown = true;
    r.photosUnlocked = unlocked;
    bool won = false;
    for (int photo : unlocked) {
        const auto index = static_cast<std::size_t>(photo - 1);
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
    return true;
}

bool AutoPlayer::ReturnToMainMenu(std::string& problem) {
    // From the album two taps of the back button (the profile, then the selection), from the
    // selection one; each waits until the button takes taps again or the main menu shows.
    constexpr int backTaps = 4;
    for (int tap = 0; tap < backTaps; ++tap) {
        const UIMenuManager* menu = UIMenuManager::single.get();
        if (menu == nullptr) break;
        if (MenuRevealed()) return true;
        GameObject* back = menu->backButton ? menu->backButton->gameObject() : nullptr;
        if (!StepUntil([&] { return MenuRevealed() || Tappable(back); }, menuStepFrames)) break;
        if (MenuRevealed()) return true;
        Tap(*back);
        for (int i = 0; i < tapSettleFrames; ++i) Step();
    }
    if (StepUntil(MenuRevealed, menuStepFrames)) return true;
    problem = "the back button did not lead to the main menu";
    return false;
}

MenuFlowOptions AutoPlayer::DrawVisit(const MenuFlowOptions& flow, int gamesLeft) {
    MenuFlowOptions visit = flow;
    std::vector<int> episodes;
    for (std::size_t i = 0; i < SceneRegistry::EpisodeSignatures().size(); ++i) {
        const std::string& signature = SceneRegistry::EpisodeSignatures()[i];
        if (SaveManager::IsValidGirl(SaveManager::ValidKey(signature))) {
            episodes.push_back(static_cast<int>(i) + 1);
        }
    }
    if (!episodes.empty()) visit.episode = episodes[Pick(episodes.size())];
    const std::string signature = SceneRegistry::SignatureOf(visit.episode);
    std::vector<int> levels;
    for (int level = 0; level < menuLevels; ++level) {
        if (SaveManager::GetLevelValid(LevelKey::Make(signature, level)) >= 0) {
            levels.push_back(level + 1);
        }
    }
    // An open card without a saved level key shows its first level open.
    visit.level = levels.empty() ? 1 : levels[Pick(levels.size())];
    const int most = std::max(1, std::min(flow.visitGames, gamesLeft));
    visit.games = 1 + static_cast<int>(Pick(static_cast<std::size_t>(most)));
    visit.switchLanguage = false;
    visit.switchMusic = false;
    return visit;
}

const char* AutoPlayer::PowerName(Power power) {
    switch (power) {
        case Power::Easy:
            return "Easy";
        case Power::Normal:
            return "Normal";
        case Power::Hard:
            return "Hard";
    }
    return "?";
}

const char* AutoPlayer::ResultName(GameResultType type) {
    switch (type) {
        case GameResultType::DefeatLives:
            return "DefeatLives";
        case GameResultType::DefeatTimer:
            return "DefeatTimer";
        case GameResultType::DefeatSens:
            return "DefeatSens";
        case GameResultType::Win:
            return "Win";
        case GameResultType::WinHard:
            return "WinHard";
    }
    return "?";
}

std::string AutoPlayer::MoveLine(const AutoplayMove& m) {
    std::ostringstream line;
    line << "move " << m.move << ": tool " << m.tool << ", zone " << m.zone << " ("
         << ZoneName(m.zone) << "), " << PowerName(m.power) << " | roulette " << m.roulette << " x"
         << OneDecimal(m.multiplier) << " = " << m.points << " points | score " << Number(m.score)
         << ", irritation " << Number(m.anger) << ", stamina " << Number(m.lives);
    return line.str();
}

std::string AutoPlayer::MoveJson(const AutoplayMove& m) {
    std::ostringstream line;
    line << "{\"move\": " << m.move << ", \"tool\": " << m.tool << ", \"zone\": " << m.zone
         << ", \"power\": \"" << PowerName(m.power) << "\", \"roulette\": " << m.roulette
         << ", \"multiplier\": " << OneDecimal(m.multiplier) << ", \"points\": " << m.points
         << ", \"score\": " << Number(m.score) << ", \"anger\": " << Number(m.anger)
         << ", \"lives\": " << Number(m.lives) << "}";
    return line.str();
}

std::string AutoPlayer::ResultLine(const AutoplayResult& r) {
    std::ostringstream line;
    if (!r.finished || !r.result) {
        line << "no result: " << r.problem << " (score " << Number(r.score) << " of "
             << Number(r.goal) << " after " << r.moves << " moves)";
        return line.str();
    }
    line << "result " << ResultName(*r.result) << ": score " << Number(r.score) << " of "
         << Number(r.goal) << " after " << r.moves << " moves (episode " << r.episode << ", level "
         << r.level << ")";
    return line.str();
}

std::string AutoPlayer::ResultJson(const AutoplayResult& r) {
    std::ostringstream line;
    line << "{\"result\": ";
    if (r.finished && r.result) {
        line << "\"" << ResultName(*r.result) << "\"";
    } else {
        line << "null";
    }
    line << ", \"score\": " << Number(r.score) << ", \"goal\": " << Number(r.goal)
         << ", \"moves\": " << r.moves << ", \"episode\": " << r.episode
         << ", \"level\": " << r.level;
    // A run that found no result says why, so that a stuck game can be told from a lost one.
    if (!(r.finished && r.result)) line << ", \"problem\": \"" << r.problem << "\"";
    line << "}";
    return line.str();
}

namespace {

std::string StepJson(const std::string& step) {
    std::string escaped;
    for (char c : step) {
        if (c == '"' || c == '\\') escaped += '\\';
        escaped += c;
    }
    return "{\"step\": \"" + escaped + "\"}";
}

// Says what is wrong with the run's episode or level on out; false when both are in range.
// levelPlace names where the level is chosen ("" or "from the menu ").
bool RefuseRange(const AutoplayRun& run, int highestLevel, const char* levelPlace,
                 std::ostream& out) {
    if (SceneRegistry::SignatureOf(run.episode).empty()) {
        out << "velmora: --episode must be 1, 2 or 3\n";
        return true;
    }
    if (run.level < 1 || run.level > highestLevel) {
        out << "velmora: " << levelPlace << "--level must be within 1 and " << highestLevel << "\n";
        return true;
    }
    return false;
}

int RunMenuFlow(const AutoplayRun& run, std::ostream& out) {
    if (RefuseRange(run, menuLevels, "from the menu ", out)) return 2;
    EngineOptions engineOptions;
    engineOptions.seed = run.seed;
    Engine engine(engineOptions);
    HeadlessRunner runner(engine, run.framesPerSecond);
    SceneRegistry::RegisterScenes(engine);
    SceneRegistry::CancelPendingGame();
    if (run.placeholderClips) SceneRegistry::GivePlaceholderClips();
    LevelElement::currLevel.reset();
    SceneRegistry::ClearSceneStatics();
    engine.LoadScene(SceneRegistry::menuScene);

    AutoPlayer::Options options;
    options.seed = run.seed;
    options.skipOpening = run.skipOpening;
    options.skipMoveVideos = run.skipMoveVideos;
    options.maxFrames = run.maxFrames;
    options.player = run.player;
    AutoPlayer bot(runner, options);
    MenuFlowOptions flow;
    flow.episode = run.episode;
    flow.level = run.level;
    flow.games = run.games;
    flow.totalGames = run.totalGames;
    flow.watchAd = run.watchAd;
    flow.switchLanguage = run.switchLanguage;
    flow.switchMusic = run.switchMusic;
    flow.revealMenu = !SceneRegistry::PackageTasksRun();
    int steps = 0;
    int game = 1;
    auto shoot = [&run](const std::string& name) {
        if (run.screenshot) run.screenshot(name);
    };
    const MenuFlowResult result = bot.PlayFlow(
        flow,
        [&](const std::string& step) {
            out << (run.json ? StepJson(step) : step) << "\n";
            char name[32];
            std::snprintf(name, sizeof name, "step-%02d", ++steps);
            shoot(name);
        },
        [&](const AutoplayMove& move) {
            out << (run.json ? AutoPlayer::MoveJson(move) : AutoPlayer::MoveLine(move)) << "\n";
            char name[48];
            std::snprintf(name, sizeof name, "game-%d-move-%02d", game, move.move);
            shoot(name);
        },
        [&](const AutoplayResult& one) {
            out << (run.json ? AutoPlayer::ResultJson(one) : AutoPlayer::ResultLine(one)) << "\n";
            if (one.finished) shoot("game-" + std::to_string(game) + "-final");
            ++game;
        });
    if (!result.finished) {
        const std::string line = "stopped: " + result.problem;
        out << (run.json ? StepJson(line) : line) << "\n";
    }
    if (run.resultOut != nullptr && !result.games.empty()) *run.resultOut = result.games.back();
    if (run.flowOut != nullptr) *run.flowOut = result;
    return result.finished ? 0 : 1;
}

}  // namespace

int RunAutoplay(const AutoplayRun& run, std::ostream& out) {
    if (run.fromMenu) return RunMenuFlow(run, out);
    constexpr int highestLevel = 11;
    if (RefuseRange(run, highestLevel, "", out)) return 2;
    const std::string signature = SceneRegistry::SignatureOf(run.episode);
    EngineOptions engineOptions;
    engineOptions.seed = run.seed;
    Engine engine(engineOptions);
    HeadlessRunner runner(engine, run.framesPerSecond);
    SceneRegistry::RegisterScenes(engine);
    SceneRegistry::StartGame({.signature = signature, .level = run.level - 1});
    SceneRegistry::ClearSceneStatics();
    engine.LoadScene(SceneRegistry::menuScene);

    AutoPlayer::Options options;
    options.seed = run.seed;
    options.skipOpening = run.skipOpening;
    options.skipMoveVideos = run.skipMoveVideos;
    options.maxFrames = run.maxFrames;
    options.player = run.player;
    AutoPlayer bot(runner, options);
    const AutoplayResult result = bot.Play([&](const AutoplayMove& move) {
        out << (run.json ? AutoPlayer::MoveJson(move) : AutoPlayer::MoveLine(move)) << "\n";
        if (run.screenshot) {
            char name[32];
            std::snprintf(name, sizeof name, "move-%02d", move.move);
            run.screenshot(name);
        }
    });
    out << (run.json ? AutoPlayer::ResultJson(result) : AutoPlayer::ResultLine(result)) << "\n";
    if (run.screenshot && result.finished) run.screenshot("final");
    if (run.resultOut != nullptr) *run.resultOut = result;
    return result.finished ? 0 : 1;
}

}  // namespace velmora
