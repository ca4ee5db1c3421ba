#pragma once
// The hatched areas of the laughter and irritation bars: short stretches laid out at random
// when a game is set up. A laughter total that stops inside a laughter area raises the
// sensitivity multiplier by the area's change; an irritation total inside an irritation area
// lowers it. An area that has been hit leaves the lists; its image stays on the bar.
//
// Each bar keeps four parallel lists in order along the bar: the images, the starts and the
// ends (bar units, 0 .. goal, both ends inclusive) and the multiplier changes. Areas never
// overlap; one may begin exactly where the previous one ends.
//
// The game screen controller holds this component (as a GameScreenAreas) and forwards its area
// operations to it; ProgressBar's after-move check reads it.

#include <vector>

#include "gameplay/GameScreenPresentation.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace velmora {

class Image;
class RectTransform;

class HatchedAreas : public Component, public GameScreenAreas {
public:
    // The four kinds of area: at most this many per bar, a length between lengthMin and
    // lengthMax hundredths of the goal, and the size of the multiplier change (positive on
    // the laughter bar, negative on the irritation bar). The smaller the area, the larger its
    // effect.
    struct Kind {
        int maxPerBar;
        float lengthMin;
        float lengthMax;
        float change;
    };
    static constexpr Kind kinds[4] = {
        {2, 1, 5, 1.0f}, {2, 6, 10, 0.5f}, {1, 11, 15, 0.3f}, {1, 16, 20, 0.1f}};
    // The kind limits allow no more per bar.
    static constexpr int maxAreasPerBar = 6;

    // Lays out both bars for the goals the rules hold (GameManager::scoreGoal, angerGoal).
    void CreateAreas(int scoreAreasNums, int angerAreasNums) override;
    // The same for given goals.
    void CreateAreas(int scoreAreasNums, int angerAreasNums, float scoreGoal, float angerGoal);

    // Index of the first laughter area whose span holds GameManager::GetScore(), or -1.
    int CheckScoreAreas() const;
    // The same for the irritation bar and GameManager::GetAnger().
    int CheckAngerAreas() const;
    // The first area of a bar whose span holds value, or -1.
    int FindScoreArea(float value) const;
    int FindAngerArea(float value) const;
    // The multiplier change of an area; 0 (with an error) for an index out of range.
    float GetScoreChanger(int index) const;
    float GetAngerChanger(int index) const;
    // The area's image, after removing the area from its bar's four lists; null (with an
    // error) for an index out of range.
    Image* ChooseScoreAreaByIndex(int index);
    Image* ChooseAngerAreaByIndex(int index);

    // Draws one bar: the kinds, the lengths and the gap in front of each area (whole bar
    // units); appends the changes to areasPoints. Counts above maxAreasPerBar are laid out as
    // maxAreasPerBar (with an error), negative counts as 0.
    static void CreateArea(bool isScore, int areasNums, std::vector<float>& areaLengths,
                           std::vector<int>& areaSpaces, std::vector<float>& areasPoints,
                           float goal);

    // Scene data: the look of one area of each bar and the strips the areas are placed on
    // (their width is the bar's length on screen). A template builds onto a root that already
    // has a RectTransform: an image on the root as wide as the bar, filled horizontally from
    // its left edge, anchored and pivoted at the strip's left edge.
    Prefab scoreAreaPref;
    Prefab angerAreaPref;
    RectTransform* scoreLineRect = nullptr;
    RectTransform* angerLineRect = nullptr;

    std::vector<Ref<Image>> scoreAreasImages;
    std::vector<Ref<Image>> angerAreasImages;
    std::vector<float> scoreAreaSpacesValues;
    std::vector<float> angerAreaSpacesValues;
    std::vector<float> scoreAreaIncValues;
    std::vector<float> angerAreaIncValues;
    std::vector<float> scoreAreasPoints;
    std::vector<float> angerAreasPoints;

private:
    void CreateScoreArea(const std::vector<int>& areaSpaces,
                         const std::vector<float>& areaIncreases);
    void CreateAngerArea(const std::vector<int>& areaSpaces,
                         const std::vector<float>& areaIncreases);
    // Places one bar's images; returns the starts and ends.
    void PlaceAreas(const Prefab& pref, RectTransform* line, float goal,
                    const std::vector<int>& areaSpaces, const std::vector<float>& areaIncreases,
                    std::vector<Ref<Image>>& images, std::vector<float>& starts,
                    std::vector<float>& ends);
    void SetLightAreas(std::vector<float> areaSpacesV, std::vector<float> areaIncV);
    void SetRedAreas(std::vector<float> areaSpacesV, std::vector<float> areaIncV);
    Image* RemoveScoreArea(int index);
    Image* RemoveAngerArea(int index);

    float scoreGoal = 0;
    float angerGoal = 0;
};

}  // namespace velmora
