/*
 * Feeds one episode's combination keys to the tool, intensity and body part displays, then creates
 * the rules from the level's own table rows.
 */
#include "gameplay/LevelRulesSetup.h"

#include <cstddef>

#include "content/EpisodeData.h"
#include "gameplay/BodyPart.h"
#include "gameplay/GameManager.h"
#include "gameplay/Inventory.h"
#include "gameplay/PowerBar.h"

namespace velmora {

void LevelRulesSetup::HandOver(const EpisodeData& episode) {
    // Has to come first: the level is used below as an unchecked index into the tables, and a
    // refused level leaves the earlier setup untouched.
    if (!episode.LevelTablesHold(episode.level)) return;
    Inventory::LoadItems(episode.combinationsNames);
    PowerBar::LoadPowers(episode.combinationsNames);
    BodyPart::LoadParts(episode.combinationsNames);
    const auto l = static_cast<std::size_t>(episode.level);
    GameManager::CreateRules(episode.level, episode.episodeName, episode.livePoints[l],
                             episode.scorePoints[l], episode.angerPoints[l],
                             episode.combinationsNames, episode.combinationsCost,
                             episode.angersCost, episode.scorePointRange, episode.scoreAreasNums[l],
                             episode.angerAreasNums[l]);
}

}  // namespace velmora
