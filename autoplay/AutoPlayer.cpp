/*
 * Plays the loaded game scene by running frames and tapping what the screen offers. Play loops
 * until the final window has grown in, a step fails or the frame limit is reached: when the game
 * is ready, FinishMove closes the last move and MakeMove starts the next; otherwise a skip button
 * is tapped or a frame runs. The move under way waits in current, while Step watches the roulette
 * and leaves the settled number in lastRoulette for FinishMove. Each tap that matters to a move is
 * confirmed by reading the game's own state, not assumed to have worked.
 */
#include "autoplay/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "autoplay/AutoplayTranscript.h"
#include "autoplay/players/GameView.h"
#include "autoplay/players/RandomPlayer.h"
#include "content/EpisodeData.h"
#include "gameplay/BodyPart.h"
#include "gameplay/GameManager.h"
#include "gameplay/GameRoulette.h"
#include "gameplay/Inventory.h"
#include "gameplay/ItemHandler.h"
#include "gameplay/PowerBar.h"
#include "gameplay/PowerHandler.h"
#include "gameplay/UIGameManager.h"
#include "platform/core/GameObject.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/headless/ScriptedInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/RectTransform.h"
#include "presentation/ProgressBar.h"
#include "shell/GameScreenState.h"
#include "shell/SceneRegistry.h"

namespace velmora {
namespace {

// The lock overlay of the extra tool is its button's child 1.
constexpr std::size_t lockChild = 1;
constexpr int extraTool = 3;
// A tap the screen did not take (a window closing, an element still moving into place) is
// tried again after a few frames (tapSettleFrames), a few times.
constexpr int tapAttempts = 5;

using game_screen::Shown;
using game_screen::Tappable;

// The raw pointer makes the inner call pick game_screen::Shown; passing the Ref itself would call
// this overload again without end.
bool Shown(const Ref<GameObject>& object) {
    return Shown(object.get());
}

// Gives 0 without a manager or session, so Play can fill in its result even when no game scene
// ever appeared.
float SessionScore() {
    const GameManager* rules = GameManager::single.get();
    return rules != nullptr && rules->sessionInfo ? rules->sessionInfo->score() : 0.0f;
}

// The signature at index 0 gives 1, so 0 is free to mean that the registry does not list the
// signature.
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
    // The parameter shadows the member here. Without this-> the default player would go into the
    // constructor's own copy, and MakeMove would dereference a null player.
    if (!this->options.player) this->options.player = std::make_shared<RandomPlayer>();
}

// Defined here because the header only forward-declares ScriptedInput, and the unique_ptr needs
// the complete type to delete it.
AutoPlayer::~AutoPlayer() = default;

// count must be above zero, as a remainder by zero is undefined. An output of 17 with a count of 5
// gives 2. The player model draws from the same generator in MakeMove, so an extra draw anywhere
// shifts every later one.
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
    // The number is read once, when GetState turns from true to false: a spin seen through frame
    // 12 and gone at frame 13 is recorded at 13. Later idle frames leave lastRoulette alone.
    if (roulette->GetState()) {
        rouletteSpinning = true;
    } else if (rouletteSpinning) {
        rouletteSpinning = false;
        lastRoulette = roulette->GetCurrNumber();
    }
}

// The condition is tested before each frame and once more after the last, so one that already
// holds costs no frame, and a count of 10 means up to 10 frames and 11 tests.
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
        // Opposite corners give the middle wherever the pivot lies: (100, 40) and (300, 80) meet
        // at (200, 60).
        const auto corners = rect->GetWorldCorners();
        world = (corners[0] + corners[2]) * 0.5f;
    }
    const Camera* camera = Camera::main();
    if (camera == nullptr) return {};
    return camera->WorldToScreenPoint(world).XY();
}

// These two frames bypass Step, so a roulette change during them is noticed only at the next Step.
void AutoPlayer::Tap(const GameObject& object) {
    input->Tap(ScreenPointOf(object));
    // The tap ran two frames on the runner.
    frames += 2;
}

// The condition is tested only after a tap, so one tap is made even if it held before. Each
// attempt costs the tap's 2 frames and up to 10 more, which bounds the five attempts at 60 frames.
// The object must stay alive throughout, since it is tapped again.
bool AutoPlayer::TapUntil(const GameObject& object, const std::function<bool()>& tookIt) {
    for (int attempt = 0; attempt < tapAttempts; ++attempt) {
        Tap(object);
        if (StepUntil(tookIt, tapSettleFrames)) return true;
    }
    return false;
}

bool AutoPlayer::ReadyForMove() const {
    return game_screen::ReadyForMove();
}

// The first match wins, so the order matters: the null checks guard the reads below them, and a
// finished or paused game is named before the details of the screen.
std::string AutoPlayer::WaitingFor() const {
    const GameManager* rules = GameManager::single.get();
    const UIGameManager* screen = UIGameManager::single.get();
    if (rules == nullptr || screen == nullptr) return "no game scene";
    if (rules->gameResult) return "the final window";
    if (!GameManager::isStarted()) return "the start of the game";
    if (GameManager::isPaused()) return "the game is paused";
    const GameScreenIndicators* indicators = screen->progressBar.get();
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
    // The window counts as shown only at full width: at a scale of 0.8 it is still growing, and
    // Play keeps stepping.
    return Shown(&screen->finalWindowTr->gameObject()) && screen->finalWindowTr->localScale.x >= 1;
}

// Runs in three stages, each waiting for the game to accept the tap before reading the next offer.
// Play calls it only once ReadyForMove holds, and Inventory::single must exist here. On success
// the move is merely started; FinishMove completes it later.
Status AutoPlayer::MakeMove() {
    // A tool the player can tap: shown, its button on, and not behind the extra tool's lock.
    std::vector<const GameObject*> tools;
    for (const GameObject* tool : Inventory::single->itemsObjects) {
        if (!Tappable(tool)) continue;
        const ItemHandler* item = tool->GetComponent<ItemHandler>();
        if (item == nullptr) continue;
        // The child count is checked first, so child 1 is fetched only from a tool that has at
        // least two children.
        if (item->ID == extraTool && tool->ChildCount() > lockChild &&
            tool->GetChild(lockChild)->activeSelf()) {
            continue;
        }
        tools.push_back(tool);
    }
    if (tools.empty()) {
        return Status::Failure("no tool can be tapped");
    }
    // The player model chooses each step among what the screen offers (its index is kept in
    // range, so a faulty model cannot make the bot tap outside the offer).
    PlayerModel& player = *options.player;
    // Read once, before the first tap, so all three choices rest on the same view of the game.
    const GameView view = ReadGameView().value_or(GameView{});
    std::vector<int> toolIds;
    for (const GameObject* offer : tools) toolIds.push_back(offer->GetComponent<ItemHandler>()->ID);
    // With 4 tools an answer of 9 becomes index 3. The empty check above matters here, because
    // size() - 1 would wrap around on an empty list.
    const GameObject* tool =
        tools[std::min(player.ChooseTool(view, toolIds, random), tools.size() - 1)];
    const ItemHandler* item = tool->GetComponent<ItemHandler>();
    const int toolId = item->ID;
    if (!TapUntil(*tool, [item] { return ItemHandler::currItem.get() == item; })) {
        return Status::Failure("tool " + std::to_string(toolId) + " did not take the tap");
    }

    // Evaluated afresh on each call, because the marks change as frames run. A zone still
    // animating is left out until it has settled.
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
        return Status::Failure("tool " + std::to_string(toolId) + " marked no zone");
    }
    // No frame runs between the wait and this second reading, so the list cannot be empty.
    const std::vector<BodyPart*> zones = markedZones();
    std::vector<int> zoneIds;
    for (const BodyPart* offer : zones) zoneIds.push_back(offer->ID);
    BodyPart* zone =
        zones[std::min(player.ChooseZone(view, toolId, zoneIds, random), zones.size() - 1)];
    const int zoneId = zone->ID;
    if (!TapUntil(*zone->gameObject(), [zone] { return BodyPart::currBodyPart.get() == zone; })) {
        return Status::Failure("zone " + std::to_string(zoneId) + " did not take the tap");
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
    // Frames run during the wait, and the Ref lets the condition notice that the zone is gone,
    // which the raw pointer could not show.
    Ref<BodyPart> opened(zone);
    const bool panelOpen = StepUntil(
        [&] {
            return opened && !opened->isAnimating && BodyPart::currBodyPart.get() == opened.get() &&
                   !offered().empty();
        },
        tapEffectFrames);
    if (!panelOpen) {
        return Status::Failure("zone " + std::to_string(zoneId) + " offered no intensity");
    }
    const std::vector<const GameObject*> buttons = offered();
    std::vector<Power> powers;
    for (const GameObject* offer : buttons) {
        // A Power is the button's position in the whole panel, not in the offer. If only buttons 0
        // and 2 can be tapped, the powers are 0 and 2, and choosing index 1 means power 2.
        const auto& all = PowerBar::single->Buttons;
        powers.push_back(
            static_cast<Power>(std::find(all.begin(), all.end(), offer) - all.begin()));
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
    // Cleared before the tap, because the frames run by TapUntil already watch the roulette;
    // clearing afterwards could lose a spin. Without it, a move that draws nothing would report
    // the previous number.
    lastRoulette = -1;
    rouletteSpinning = false;
    current = move;
    const PowerHandler* handler = button->GetComponent<PowerHandler>();
    if (!TapUntil(*button, [handler] { return PowerHandler::currPower.get() == handler; })) {
        // The intensity was not accepted, so no move is left pending for FinishMove to report.
        current.reset();
        return Status::Failure("intensity " +
                               std::string(autoplay_transcript::PowerName(move.power)) +
                               " did not take the tap");
    }
    return Status::Success();
}

// Does nothing without a pending move, so Play can call it before the first move and on every pass
// while the final window grows.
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
    // The model is told of the move even when no number settled; it then receives -1.
    if (const auto after = ReadGameView()) options.player->MoveFinished(*after, move.roulette);
    if (onMove) onMove(move);
}

AutoplayResult AutoPlayer::Play(const std::function<void(const AutoplayMove&)>& onMove) {
    AutoplayResult result;
    moves.clear();
    current.reset();
    openingSkipped = false;
    windowsVisited = false;
    // The frame counter runs on across games, so both the limit and the reported length are
    // measured from here.
    const std::int64_t firstFrame = frames;
    while (frames - firstFrame < options.maxFrames) {
        const GameManager* rules = GameManager::single.get();
        // Tested before readiness, so no new move starts once the game has a result; the last move
        // is closed and frames run until the window is full size.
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
            // The size plus one is the number of the coming move: with 2 moves finished it is 3.
            // It is never below 1, so a setting of 0 never matches. The flag stops a second visit
            // when the loop comes round to the same move.
            if (options.windowsBeforeMove == static_cast<int>(moves.size()) + 1 &&
                !windowsVisited) {
                windowsVisited = true;
                if (const Status visited = VisitWindows(); !visited) {
                    result.problem = visited.Error();
                    break;
                }
                continue;
            }
            if (const Status moved = MakeMove(); !moved) {
                result.problem = moved.Error();
                break;
            }
            continue;
        }
        const UIGameManager* screen = UIGameManager::single.get();
        if (screen != nullptr && options.skipOpening && !openingSkipped &&
            Tappable(screen->skipButton.get())) {
            // Set with the tap, so the opening's button is tapped once per game.
            openingSkipped = true;
            Tap(*screen->skipButton.get());
            continue;
        }
        // Needs a pending move, so it cannot act during the opening. Unlike the opening's button,
        // this one is tapped on each pass that finds it tappable.
        if (screen != nullptr && options.skipMoveVideos && current &&
            Tappable(screen->skipVideoButton.get())) {
            Tap(*screen->skipVideoButton.get());
            continue;
        }
        Step();
    }
    // A reason given by a failed step is kept. The limit is tested between passes only, so a move
    // begun just below it may run past it.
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

// Both windows are checked through the pause state, which must turn on when one opens and off when
// it closes. Play calls this between moves, with the game scene present.
Status AutoPlayer::VisitWindows() {
    UIGameManager* screen = UIGameManager::single.get();
    GameObject* menu = screen->menuButton.get();
    GameObject* question = screen->exitQuestionLabel.get();
    if (!Tappable(menu) || question == nullptr) {
        return Status::Failure("the menu button cannot be tapped");
    }
    if (!TapUntil(*menu, [] { return GameManager::isPaused(); })) {
        return Status::Failure("the exit question did not pause the game");
    }
    // The question's first answer goes on with the game.
    GameObject* goOn = question->GetComponentInChildren<Button>()->gameObject();
    if (!TapUntil(*goOn, [] { return !GameManager::isPaused(); })) {
        return Status::Failure("going on from the exit question did not resume the game");
    }
    const Inventory* tools = Inventory::single.get();
    GameObject* extra = tools->itemsObjects.size() > static_cast<std::size_t>(extraTool)
                            ? tools->itemsObjects[static_cast<std::size_t>(extraTool)]
                            : nullptr;
    GameObject* lock =
        extra != nullptr && extra->ChildCount() > lockChild ? extra->GetChild(lockChild) : nullptr;
    // Without a tappable lock there is no offer to open, and the visit counts as complete after
    // the exit question.
    if (!Tappable(lock)) return Status::Success();
    if (!TapUntil(*lock, [] { return GameManager::isPaused(); })) {
        return Status::Failure("the advertisement offer did not pause the game");
    }
    GameObject* decline = screen->skipAdButton ? screen->skipAdButton->gameObject() : nullptr;
    if (decline == nullptr || !TapUntil(*decline, [] { return !GameManager::isPaused(); })) {
        return Status::Failure("declining the advertisement did not resume the game");
    }
    return Status::Success();
}

bool AutoPlayer::Replay() {
    const GameManager* rules = GameManager::single.get();
    const UIGameManager* screen = UIGameManager::single.get();
    if (rules == nullptr || screen == nullptr || !rules->gameResult) return false;
    // Tells the old game from the new one: GameManager::single alone would satisfy the wait at
    // once, while the finished game is still loaded.
    Ref<GameManager> finished(GameManager::single.get());
    GameObject* replay = screen->replayButton ? screen->replayButton->gameObject() : nullptr;
    if (!Tappable(replay)) return false;
    Tap(*replay);
    // After a win the replay button offers the advertisement first; declining it goes on.
    if (const UIGameManager* offer = UIGameManager::single.get();
        offer != nullptr && Shown(offer->adsScreen) && offer->skipAdButton) {
        Tap(*offer->skipAdButton->gameObject());
    }
    // Holds only when the finished manager is gone and another has taken its place, with up to 600
    // frames for the change.
    return StepUntil([&finished] { return !finished && GameManager::single; }, tapEffectFrames);
}

}  // namespace velmora
