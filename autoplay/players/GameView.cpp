/*
 * Takes a snapshot of the running game as a GameView, so that player models can reckon on plain
 * values without touching the scene. ReadGameView finds the game and its screen, gives up if a
 * needed part is missing, then fills the rules through ReadRules and the state from the game and
 * its indicators. ReadAreas turns the bars' parallel lists into the AreaList that RulesModel
 * searches.
 */
#include "autoplay/players/GameView.h"

#include "gameplay/CombinationList.h"
#include "gameplay/GameManager.h"
#include "gameplay/UIGameManager.h"
#include "platform/ui/Slider.h"
#include "presentation/HatchedAreas.h"
#include "presentation/ProgressBar.h"

namespace velmora {

namespace {

AreaList ReadAreas(const std::vector<float>& starts, const std::vector<float>& ends,
                   const std::vector<float>& changes) {
    AreaList list;
    // The three lists belong together by index; the shortest one sets how many areas are read.
    for (std::size_t i = 0; i < starts.size() && i < ends.size() && i < changes.size(); ++i) {
        list.Add({starts[i], ends[i], changes[i]});
    }
    return list;
}

GameRules ReadRules(const GameManager& game) {
    GameRules rules;
    rules.scoreGoal = GameManager::scoreGoal();
    rules.angerGoal = GameManager::angerGoal();
    rules.startLives = game.startLives;
    // A zone's position in the cost list is its number. A rule is added even when the zone has no
    // complete range, so later zones keep their index.
    for (std::size_t zone = 0; zone < game.combinationsCost.size(); ++zone) {
        ZoneRule rule;
        rule.cost = game.combinationsCost[zone];
        if (zone < game.pointScoreRange.size() && game.pointScoreRange[zone].size() >= 2) {
            rule.low = game.pointScoreRange[zone][0];
            rule.high = game.pointScoreRange[zone][1];
        }
        rules.zones.push_back(rule);
    }
    for (const auto& [key, irritation] : game.angers) {
        // The key must pass this check before it is taken apart below.
        if (!CombinationList::IsWellFormed(key)) continue;
        Combination c;
        c.tool = CombinationList::ToolId(key);
        // The second character is the zone as a digit: '3' gives 3.
        c.zone = key[1] - '0';
        c.power = static_cast<Power>(CombinationList::Intensity(key));
        c.irritation = irritation;
        rules.combinations.push_back(c);
    }
    return rules;
}

}  // namespace

std::optional<GameView> ReadGameView() {
    const GameManager* game = GameManager::single.get();
    const UIGameManager* screen = UIGameManager::single.get();
    if (game == nullptr || screen == nullptr || !game->sessionInfo) return std::nullopt;
    // The screen holds the indicators and the areas as what it asks of them; the view reads
    // what they show.
    const auto* indicators = dynamic_cast<const ProgressBar*>(screen->progressBar.get());
    // The areas may be missing, unlike the indicators: the view then simply has no areas on its
    // bars.
    const auto* areas = dynamic_cast<const HatchedAreas*>(screen->hatchedAreas.get());
    if (indicators == nullptr || indicators->scoreSlid == nullptr ||
        indicators->angerSlid == nullptr) {
        return std::nullopt;
    }
    GameView view;
    view.rules = ReadRules(*game);
    GameState& state = view.state;
    state.lives = game->lives;
    state.score = game->sessionInfo->score();
    // Score and bar are read separately because RulesModel tests the goal against the score but
    // the areas against the bar.
    state.scoreBar = indicators->scoreSlid->value();
    state.angerBar = indicators->angerSlid->value();
    state.anger = GameManager::GetAnger();
    state.multiplier = game->multiplier;
    if (areas != nullptr) {
        state.scoreAreas = ReadAreas(areas->scoreAreaSpacesValues, areas->scoreAreaIncValues,
                                     areas->scoreAreasPoints);
        state.angerAreas = ReadAreas(areas->angerAreaSpacesValues, areas->angerAreaIncValues,
                                     areas->angerAreasPoints);
    }
    if (game->gameResult) {
        const GameResultType result = *game->gameResult;
        if (result == GameResultType::Win || result == GameResultType::WinHard) {
            state.outcome = Outcome::Won;
        } else if (result == GameResultType::DefeatSens) {
            state.outcome = Outcome::OutOfSensitivity;
        } else {
            // Whatever is neither a win nor DefeatSens is taken as running out of stamina.
            state.outcome = Outcome::OutOfStamina;
        }
    }
    return view;
}

}  // namespace velmora
