#pragma once
// The chosen level's tables handed to the tools, the intensities, the body parts and the
// rules, when the game scene is set up with the episode (EpisodeData::SetupGameScene reaches
// it through its rules callout, which GameplayCallouts::Install sets).
//
// Main thread only.

namespace velmora {

class EpisodeData;

class LevelRulesSetup {
public:
    // Inventory::LoadItems, PowerBar::LoadPowers and BodyPart::LoadParts with the episode's
    // combination keys, then GameManager::CreateRules with the tables of its level. A level
    // without an entry in the tables sets nothing up (SetupGameScene has logged it).
    static void HandOver(const EpisodeData& episode);
};

}  // namespace velmora
