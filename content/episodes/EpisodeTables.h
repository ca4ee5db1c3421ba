#pragma once
// The tables of one episode as a designer writes them in data/episodes/<signature>.json:
// identity, content names, rule tables per combination, per zone and per level, and the album.
// EpisodeLoader reads and checks them; EpisodeData carries them on the episode's card.
//
// Index meanings:
//   combinationsNames[i], angersCost[i], videosPaths[i]   one move (combination key "tzp")
//   combinationsCost[z], the five ranges                    zone z: 0 soles, 1 thighs, 2 belly,
//                                                           3 underarms, 4 neck
//   livePoints[l] ... angerAreasNums[l]                     level index l (menu level l + 1)
//   photosCardType[p], photoNames[p]                        photo p of the album

#include <string>
#include <vector>

namespace velmora {

struct EpisodeTables {
    // Unlock kinds of photosCardType.
    static constexpr int photoByCombination = 1;
    static constexpr int photoByPrice = 2;
    static constexpr int photoByLevel = 3;

    std::string girlName;
    std::string episodeName;
    std::string bundleDownloadUrl;

    // Picture names of the card's avatar and of the album's photos, in album order.
    std::string avatarSpriteName;
    std::vector<std::string> photoNames;

    // Clip names inside the girl's content package.
    std::vector<std::string> videosPaths;
    std::vector<std::string> loopVideosPaths;

    std::vector<std::string> combinationsNames;
    std::vector<int> angersCost;
    std::vector<int> combinationsCost;
    std::vector<int> solesRange, thighsRange, bellyRange, underarmsRange, neckRange;

    std::vector<int> livePoints;
    std::vector<int> scorePoints;
    std::vector<int> angerPoints;
    std::vector<int> scoreAreasNums;
    std::vector<int> angerAreasNums;

    std::vector<int> photosCardType;
    std::vector<int> photosCost;
    std::vector<std::string> photosCombs;
    std::vector<std::string> photosAchives;

    std::string GetSignature() const { return girlName + episodeName; }
};

}  // namespace velmora
