/*
 * Keeps the rules and running state of one level and judges each move. CreateRules stores goals,
 * costs and ranges; PickItem and PickBodyPart then lead the player to a tool and a zone, and
 * ChangePower spends stamina and starts the move's video. CombinationResult later starts the
 * coroutine that picks a win, a loop video or a defeat. Combinations are looked up by a text key
 * of tool, zone and power digits. The started and paused flags and both goals are static, while
 * stamina, multiplier and score belong to the instance.
 */
#include "gameplay/GameManager.h"

#include "content/EpisodeData.h"
#include "content/SaveManager.h"
#include "content/episodes/LevelKey.h"
#include "gameplay/BodyPart.h"
#include "gameplay/ItemHandler.h"
#include "gameplay/LevelReward.h"
#include "gameplay/PowerBar.h"
#include "gameplay/UIGameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/services/Preferences.h"

namespace velmora {

namespace {

constexpr float lateStartSeconds = 0.3f;
constexpr int photoCombinationLength = 3;
constexpr int winCoins = levelWinCoins;
constexpr int hardestLevel = 10;
constexpr float maxMultiplier = 3.0f;

// Both thresholds of the loop-video choice are single-precision products, compared strictly.
constexpr float lowLoopFactor = 0.33f;
constexpr float highLoopFactor = 0.66f;

}  // namespace

void GameManager::OnCreate() {
    RegisterSingle(single, this);
}

void GameManager::OnFirstFrame() {
    fifo_stack.clear();
    UIGameManager::SetupBar();
}

// Logs when there is no instance, so the callers below just return or give a zero value without
// logging again.
GameManager* GameManager::Instance() {
    GameManager* instance = single.get();
    if (instance == nullptr) Log::Error("GameManager is not in the scene");
    return instance;
}

// Entries are added to angers without clearing it, so the rules are meant to be created once per
// instance: a second call with the same names stops at the first of them. Any early return leaves
// the score ranges and the indicator areas unset by this call.
void GameManager::CreateRules(int lvl, const std::string& episodeName, int Lives, int scoreG,
                              int angerG, const std::vector<std::string>& combsNames,
                              const std::vector<int>& combsLiveCosts,
                              const std::vector<int>& combsAngerCosts,
                              const std::vector<std::vector<int>>& pSRange, int scoreAreasNums,
                              int angerAreasNums) {
    GameManager* self = Instance();
    if (self == nullptr) return;
    self->gameLevel = lvl;
    self->sessionInfo = std::make_unique<SessionInfo>(episodeName);
    self->lives = static_cast<float>(Lives);
    scoreGoalValue = static_cast<float>(scoreG);
    angerGoalValue = static_cast<float>(angerG);
    self->startLives = static_cast<float>(Lives);
    self->combinationsCost = combsLiveCosts;
    for (std::size_t i = 0; i < combsNames.size(); ++i) {
        if (i >= combsAngerCosts.size()) {
            Log::Error("Combination has no irritation cost");
            return;
        }
        // A key given twice is a fault of the episode data; the rules stop at that entry.
        if (!self->angers.emplace(combsNames[i], combsAngerCosts[i]).second) {
            Log::Error("Combination is already in the rules");
            return;
        }
    }
    self->pointScoreRange = pSRange;
    UIGameManager::CreateAreas(scoreAreasNums, angerAreasNums);
}

// The late form needs an instance to carry the coroutine; without one the game does not start.
// Until started is true, PauseGame and ResumeGame refuse to act.
void GameManager::StartGame(bool late) {
    if (!late) {
        started = true;
        return;
    }
    if (GameManager* self = Instance()) self->StartCoroutine(self->LateStart());
}

Task GameManager::LateStart() {
    co_await WaitSeconds(lateStartSeconds);
    started = true;
}

void GameManager::PickItem(int itemID) {
    UIGameManager::ResetChoice();
    ItemHandler* selected = ItemHandler::currItem.get();
    // Picking the tool that currItem still holds after ResetChoice counts as putting it away: show
    // is false and every mark is hidden. Any other tool shows its own zones.
    const bool show = !(selected != nullptr && selected->_ID() == itemID);
    BodyPart::ActiveMarks(show, itemID);
}

bool GameManager::Lookup(const std::map<std::string, int>& table, const std::string& key,
                         int& value) {
    // Uses find rather than operator[], which would insert a missing key with cost 0 and hide the
    // fault from later lookups.
    auto found = table.find(key);
    if (found == table.end()) {
        Log::Error("Combination is not in the rules");
        return false;
    }
    value = found->second;
    return true;
}

// The zone id is itself the index into the cost list, so zone 3 reads the fourth entry. On failure
// cost is left as it was.
bool GameManager::ZoneCost(int zone, int& cost) const {
    if (zone < 0 || static_cast<std::size_t>(zone) >= combinationsCost.size()) {
        Log::Error("Zone has no stamina cost in the rules");
        return false;
    }
    cost = combinationsCost[static_cast<std::size_t>(zone)];
    return true;
}

// Each zone's entry needs at least two numbers, lower bound first; further ones are ignored.
bool GameManager::ZoneRange(int zone, int& downRange, int& upRange) const {
    if (zone < 0 || static_cast<std::size_t>(zone) >= pointScoreRange.size() ||
        pointScoreRange[static_cast<std::size_t>(zone)].size() < 2) {
        Log::Error("Zone has no score range in the rules");
        return false;
    }
    downRange = pointScoreRange[static_cast<std::size_t>(zone)][0];
    upRange = pointScoreRange[static_cast<std::size_t>(zone)][1];
    return true;
}

namespace {

// The ids of the selected tool and the open zone; false (logged) when either is missing.
bool CurrentChoice(int& tool, int& zone) {
    ItemHandler* item = ItemHandler::currItem.get();
    BodyPart* part = BodyPart::currBodyPart.get();
    if (item == nullptr || part == nullptr) {
        Log::Error("A move needs a selected tool and an open zone");
        return false;
    }
    tool = item->_ID();
    zone = part->_ID();
    return true;
}

}  // namespace

void GameManager::PickBodyPart(int partID) {
    (void)partID;
    GameManager* self = Instance();
    int tool = 0, zone = 0;
    if (self == nullptr || !CurrentChoice(tool, zone)) return;
    const std::string toolZone = ToolZoneKey(tool, zone);
    // The panel is set up before the rules are consulted, so it receives its key even when a
    // lookup below fails. For tool 1 and zone 3 that key is "13", and the lookups use "130", "131"
    // and "132".
    PowerBar::SetupPanel(toolZone);

    int cost = 0, downRange = 0, upRange = 0, angerHard = 0;
    if (!self->ZoneCost(zone, cost) || !self->ZoneRange(zone, downRange, upRange)) return;
    if (!Lookup(self->angers, toolZone + "2", angerHard)) return;
    // Only the three ordinary tools have info texts.
    if (tool > 2) return;
    int angerEasy = 0, angerNormal = 0;
    if (!Lookup(self->angers, toolZone + "0", angerEasy)) return;
    if (!Lookup(self->angers, toolZone + "1", angerNormal)) return;
    UIGameManager::SetupPowerBar(angerEasy, angerNormal, angerHard, downRange, upRange, cost);
}

void GameManager::ChangePower(Power power) {
    GameManager* self = Instance();
    int tool = 0, zone = 0;
    if (self == nullptr || !CurrentChoice(tool, zone)) return;
    int cost = 0;
    if (!self->ZoneCost(zone, cost)) return;

    // Stamina may drop below zero here, as no check stops a move that costs more than is left;
    // LateResult tests for zero or less after the move.
    self->lives -= static_cast<float>(cost);
    const std::string toolText = std::to_string(tool);
    const std::string combination = CombinationKey(tool, zone, power);

    // Keeps a sliding window of the last three tools, so a photo combination can begin at any
    // move. Tools 1, 2, 0, 1 in turn give "120" after the third move and "201" after the fourth;
    // with fewer than three nothing is tried.
    self->fifo_stack.push_back(toolText);
    if (self->fifo_stack.size() >= photoCombinationLength) {
        if (self->fifo_stack.size() > photoCombinationLength) self->fifo_stack.pop_front();
        std::string photoCombination;
        for (const std::string& id : self->fifo_stack) photoCombination += id;
        EpisodeData::OpenPhotoComb(photoCombination);
    }

    int newAnger = 0, downRange = 0, upRange = 0;
    if (!Lookup(self->angers, combination, newAnger)) return;
    if (!self->ZoneRange(zone, downRange, upRange)) return;
    UIGameManager::InvokeTransitionToGameVideo(combination, newAnger, downRange, upRange);
}

void GameManager::SkipGameVideo() {
    if (stopGamePlayer) stopGamePlayer();
    UIGameManager::ShowSkipVideoButton(false);
}

void GameManager::CombinationResult() {
    if (GameManager* self = Instance()) self->StartCoroutine(self->LateResult());
}

// The score is examined twice: once before the loop video to catch a win, and again after the
// indicators have run. Both awaits must finish before the defeat checks, since the score can still
// change during them.
Task GameManager::LateResult() {
    UIGameManager::ShowSkipVideoButton(false);
    const int loopNumber =
        ChooseLoopVideo(sessionInfo ? sessionInfo->score() : 0.0f, scoreGoalValue);
    if (loopNumber == 0) {
        WinResult();
        co_return;
    }
    co_await UIGameManager::InvokeTransitionToLoopVideo(loopNumber);
    co_await UIGameManager::InvokeVisualGameResult();

    // The indicators may have added the move's points after the first step: such a move ends
    // with no result, and the next move's check declares the win.
    if (sessionInfo && sessionInfo->score() >= scoreGoalValue) co_return;
    // Stamina is tested first, so a move that exhausts both stamina and multiplier is reported as
    // DefeatLives. The multiplier can reach exactly zero because ChangeMultiplier clamps it there.
    if (lives <= 0) {
        DefeatResult(GameResultType::DefeatLives);
    } else if (multiplier <= 0) {
        DefeatResult(GameResultType::DefeatSens);
    }
}

void GameManager::WinResult() {
    const std::string signature = EpisodeData::GetCurrSignature();
    const std::string levelKey = LevelKey::Make(signature, gameLevel);
    // Coins are paid only if the level's key exists and holds 0. The test comes before
    // SetLevelValid, which is given the same signature and level, so keep that order.
    if (Preferences::HasKey(levelKey) && Preferences::GetInt(levelKey) == 0) {
        SaveManager::AddCoins(winCoins);
    }
    SaveManager::SaveStatistic(sessionInfo.get());
    EpisodeData::OpenPhotoAchive(gameLevel + 1);
    SaveManager::SetLevelValid(signature, gameLevel);
    // From here PauseGame and ResumeGame log an error and do nothing until a game is started
    // again.
    started = false;
    gameResult = gameLevel == hardestLevel ? GameResultType::WinHard : GameResultType::Win;
    UIGameManager::GameResult(*gameResult);
}

void GameManager::DefeatResult(GameResultType type) {
    SaveManager::SaveStatistic(sessionInfo.get());
    gameResult = type;
    UIGameManager::GameResult(type);
}

// The number behind each Power value must equal the intensity digit of the episode's combination
// list, or the lookup fails: tool 1, zone 3 and Hard (2) give "132".
std::string GameManager::CombinationKey(int tool, int zone, Power power) {
    return ToolZoneKey(tool, zone) + std::to_string(static_cast<int>(power));
}

std::string GameManager::ToolZoneKey(int tool, int zone) {
    return std::to_string(tool) + std::to_string(zone);
}

// Returns 0 when the goal is reached, else the loop video's number. With goal 100, a score of 30
// gives 2, 50 gives 3, 80 gives 4 and 100 gives 0. A score exactly on either lower threshold takes
// the lower number. LateResult passes 0 as the score when there is no session.
int GameManager::ChooseLoopVideo(float score, float goal) {
    if (score <= lowLoopFactor * goal) return 2;
    if (score <= highLoopFactor * goal) return 3;
    if (score >= goal) return 0;
    return 4;
}

float GameManager::GetMultiplier() {
    GameManager* self = Instance();
    return self != nullptr ? self->multiplier : 0.0f;
}

float GameManager::GetScore() {
    GameManager* self = Instance();
    return self != nullptr ? self->currScore : 0.0f;
}

float GameManager::GetAnger() {
    GameManager* self = Instance();
    return self != nullptr ? self->currAnger : 0.0f;
}

// This is separate from the score in sessionInfo: the win check reads only the latter, which
// SaveScore feeds, so setting this value cannot win a level.
void GameManager::SetCurrScore(float controlScore) {
    if (GameManager* self = Instance()) self->currScore = controlScore;
}

void GameManager::SetCurrAnger(float controlAnger) {
    if (GameManager* self = Instance()) self->currAnger = controlAnger;
}

void GameManager::SaveScore(int newScore) {
    GameManager* self = Instance();
    if (self == nullptr) return;
    if (!self->sessionInfo) {
        Log::Error("Score saved before the rules were created");
        return;
    }
    self->sessionInfo->IncScore(static_cast<float>(newScore));
}

void GameManager::ChangeMultiplier(float value) {
    GameManager* self = Instance();
    if (self == nullptr) return;
    // With the limit of 3, 2.5 plus 1 gives 3, and 0.5 minus 1 gives 0, the value LateResult
    // treats as a defeat.
    self->multiplier = Mathf::Clamp(self->multiplier + value, 0.0f, maxMultiplier);
    UIGameManager::SetSensAnimation();
}

float GameManager::GetLivesCoef() {
    GameManager* self = Instance();
    // A game without stamina at its start has no coefficient; read it as empty rather than
    // dividing by zero.
    if (self == nullptr || self->startLives == 0) return 0.0f;
    // Not clamped: 5 left of 20 gives 0.25, but an overspent move gives a negative value, so
    // callers must not assume a range of 0 to 1.
    return self->lives / self->startLives;
}

Camera* GameManager::GetCamera() {
    GameManager* self = Instance();
    return self != nullptr ? self->cam : nullptr;
}

// Pausing does not nest: a second call while paused is logged and ignored, so one ResumeGame is
// enough to undo it. The players are stopped through their own hook as well as by the zero time
// scale.
void GameManager::PauseGame() {
    if (!started || paused) {
        Log::Error("Something wrong with pause conditions");
        return;
    }
    paused = true;
    if (pauseAllPlayers) pauseAllPlayers();
    Time::SetTimeScale(0);
}

void GameManager::ResumeGame() {
    if (!started || !paused) {
        Log::Error("Something wrong with resume conditions");
        return;
    }
    paused = false;
    if (resumeAllPlayers) resumeAllPlayers();
    Time::SetTimeScale(1);
}

void GameManager::Replay(bool isHarder) {
    // The level must advance before the scene is replayed, so that the new run can start from the
    // harder one.
    if (isHarder) EpisodeData::NextLevel();
    if (replayScene) replayScene();
}

void GameManager::BackToMenu() {
    if (backToMenuScene) backToMenuScene();
}

// These flags are static and outlive the instance; a started left true would let PauseGame act in
// the next game before StartGame.
void GameManager::StaticClear() {
    started = false;
    paused = false;
}

}  // namespace velmora
