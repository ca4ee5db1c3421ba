/*
 * Draws a random layout of areas for each of two bars, places an image per area on the bar's
 * strip, and then finds and removes areas by index. CreateAreas runs the chain: CreateArea draws
 * changes, lengths and gaps, and PlaceAreas adds them up into the start and end positions that
 * lookups compare a value with. An index stays good only until the next removal or layout on its
 * bar. An area's change has to be read before the area is chosen, because choosing erases it.
 */
#include "presentation/HatchedAreas.h"

#include <algorithm>
#include <cmath>

#include "gameplay/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace velmora {

namespace {

// Both ends count, so if one area ends at 23 and the next starts there, the value 23 gives the
// earlier one.
int FindArea(const std::vector<float>& starts, const std::vector<float>& ends, float value) {
    for (std::size_t i = 0; i < starts.size() && i < ends.size(); ++i) {
        if (value >= starts[i] && value <= ends[i]) return static_cast<int>(i);
    }
    return -1;
}

bool InRange(int index, std::size_t size) {
    return index >= 0 && static_cast<std::size_t>(index) < size;
}

// An index past the end is ignored, so one shorter list does not stop the others from being
// trimmed.
template <class T>
void EraseAt(std::vector<T>& list, int index) {
    if (InRange(index, list.size())) list.erase(list.begin() + index);
}

}  // namespace

void HatchedAreas::CreateAreas(int scoreAreasNums, int angerAreasNums) {
    CreateAreas(scoreAreasNums, angerAreasNums, GameManager::scoreGoal(), GameManager::angerGoal());
}

void HatchedAreas::CreateAreas(int scoreAreasNums, int angerAreasNums, float scoreG, float angerG) {
    // Checked before anything is torn down, so a refused call leaves the previous layout and goals
    // in place.
    if (scoreLineRect == nullptr || angerLineRect == nullptr || !scoreAreaPref.build ||
        !angerAreaPref.build) {
        Log::Error("Hatched area templates or strips are not set");
        return;
    }
    // A new layout replaces the old one: the images made for it are this component's to remove.
    for (auto* images : {&scoreAreasImages, &angerAreasImages}) {
        for (const Ref<Image>& image : *images) {
            if (image) GameObject::Destroy(image->gameObject());
        }
        images->clear();
    }
    scoreGoal = scoreG;
    angerGoal = angerG;

    std::vector<float> scoreLengths, angerLengths;
    std::vector<int> scoreSpaces, angerSpaces;
    scoreAreasPoints.clear();
    angerAreasPoints.clear();
    CreateArea(true, scoreAreasNums, scoreLengths, scoreSpaces, scoreAreasPoints, scoreGoal);
    CreateArea(false, angerAreasNums, angerLengths, angerSpaces, angerAreasPoints, angerGoal);
    CreateScoreArea(scoreSpaces, scoreLengths);
    CreateAngerArea(angerSpaces, angerLengths);
}

void HatchedAreas::CreateArea(bool isScore, int areasNums, std::vector<float>& areaLengths,
                              std::vector<int>& areaSpaces, std::vector<float>& areasPoints,
                              float goal) {
    if (areasNums > maxAreasPerBar) {
        // The kind limits leave no kind for a seventh area; drawing on would never end.
        Log::Error("More than 6 hatched areas asked for a bar");
        areasNums = maxAreasPerBar;
    }
    // The negated test refuses a NaN goal too. PlaceAreas divides by the goal, but with no areas
    // its loop never gets there.
    if (areasNums > 0 && !(goal > 0)) {
        Log::Error("Hatched areas need a positive goal");
        areasNums = 0;
    }
    const int n = std::max(areasNums, 0);
    areaLengths.assign(n, 0.0f);
    areaSpaces.assign(n, 0);
    areasPoints.clear();
    if (n == 0) return;

    std::vector<int> kindOf(n);
    int used[4] = {0, 0, 0, 0};
    for (int i = 0; i < n; ++i) {
        int kind = Random::Range(1, 5);
        // The inner loop rules out only the kind just rejected, so the outer test must check the
        // new one, which may be full as well. With at most six areas and limits of 2, 2, 1 and 1,
        // some kind still has room on each pass.
        while (used[kind - 1] == kinds[kind - 1].maxPerBar) {
            const int rejected = kind;
            do {
                kind = Random::Range(1, 5);
            } while (kind == rejected);
        }
        ++used[kind - 1];
        kindOf[i] = kind;
    }

    // At a goal of 200, u is 2 and the first kind gets a length from 2 to 10. Even six areas take
    // at most 65 hundredths of the goal, so there is free length left for gaps.
    const float u = goal / 100;
    float total = 0;
    for (int i = 0; i < n; ++i) {
        const Kind& kind = kinds[kindOf[i] - 1];
        areaLengths[i] = Random::Range(kind.lengthMin * u, kind.lengthMax * u);
        areasPoints.push_back(isScore ? kind.change : -kind.change);
        total += areaLengths[i];
    }

    // Each area's share of the free length is in proportion to its own length; what a gap
    // leaves of its share passes on to the areas behind it.
    float free = goal - total;
    // With a goal of 100 and lengths 10 and 20, free starts at 70. The first share is 70 * 10 /
    // 30, cut to 23, and its gap is drawn from 11 to 23. If that gives 13, the unused 10 raise
    // free to 80 and the second share is 53. So free is the starting amount plus what went unused,
    // not the length still remaining.
    for (int i = 0; i < n; ++i) {
        const int share = std::max(static_cast<int>(free * areaLengths[i] / total), 0);
        const int gap = Random::Range(share / 2, share + 1);
        areaSpaces[i] = gap;
        free = free + static_cast<float>(share) - static_cast<float>(gap);
    }
}

void HatchedAreas::CreateScoreArea(const std::vector<int>& areaSpaces,
                                   const std::vector<float>& areaIncreases) {
    std::vector<float> starts, ends;
    PlaceAreas(scoreAreaPref, scoreLineRect, scoreGoal, areaSpaces, areaIncreases, scoreAreasImages,
               starts, ends);
    SetLightAreas(std::move(starts), std::move(ends));
}

void HatchedAreas::CreateAngerArea(const std::vector<int>& areaSpaces,
                                   const std::vector<float>& areaIncreases) {
    std::vector<float> starts, ends;
    PlaceAreas(angerAreaPref, angerLineRect, angerGoal, areaSpaces, areaIncreases, angerAreasImages,
               starts, ends);
    SetRedAreas(std::move(starts), std::move(ends));
}

void HatchedAreas::PlaceAreas(const Prefab& pref, RectTransform* line, float goal,
                              const std::vector<int>& areaSpaces,
                              const std::vector<float>& areaIncreases,
                              std::vector<Ref<Image>>& images, std::vector<float>& starts,
                              std::vector<float>& ends) {
    const float width = line->rect().width;
    float p = 0;
    for (std::size_t i = 0; i < areaSpaces.size() && i < areaIncreases.size(); ++i) {
        // The template builds onto a UI root, so that the area is placed along the strip.
        GameObject* instance =
            GameObject::CreateWith<RectTransform>(pref.name, &line->gameObject());
        pref.build(*instance);
        // Gaps 13 and 40 with lengths 10 and 20 give starts 13 and 63 and ends 23 and 83.
        p += static_cast<float>(areaSpaces[i]);
        starts.push_back(p);
        RectTransform::Of(instance)->SetAnchoredPosition({p / goal * width, 0});
        Image* image = instance->GetComponent<Image>();
        if (image != nullptr) image->fillAmount = areaIncreases[i] / goal;
        p += areaIncreases[i];
        ends.push_back(p);
        if (image == nullptr) Log::Error("Hatched area template has no image");
        // An empty entry is stored even without an image, so that indices stay in step with the
        // starts and ends.
        images.emplace_back(image);
    }
}

// Despite the names, the first list holds start positions and the second end positions, not gaps
// and lengths.
void HatchedAreas::SetLightAreas(std::vector<float> areaSpacesV, std::vector<float> areaIncV) {
    scoreAreaSpacesValues = std::move(areaSpacesV);
    scoreAreaIncValues = std::move(areaIncV);
}

void HatchedAreas::SetRedAreas(std::vector<float> areaSpacesV, std::vector<float> areaIncV) {
    angerAreaSpacesValues = std::move(areaSpacesV);
    angerAreaIncValues = std::move(areaIncV);
}

int HatchedAreas::CheckScoreAreas() const {
    return FindScoreArea(GameManager::GetScore());
}

int HatchedAreas::CheckAngerAreas() const {
    return FindAngerArea(GameManager::GetAnger());
}

int HatchedAreas::FindScoreArea(float value) const {
    return FindArea(scoreAreaSpacesValues, scoreAreaIncValues, value);
}

int HatchedAreas::FindAngerArea(float value) const {
    return FindArea(angerAreaSpacesValues, angerAreaIncValues, value);
}

float HatchedAreas::GetScoreChanger(int index) const {
    if (!InRange(index, scoreAreasPoints.size())) {
        Log::Error("No laughter area at that index");
        return 0;
    }
    return scoreAreasPoints[index];
}

// The change is negative for a valid index, since CreateArea flips the sign for this bar.
float HatchedAreas::GetAngerChanger(int index) const {
    if (!InRange(index, angerAreasPoints.size())) {
        Log::Error("No irritation area at that index");
        return 0;
    }
    return angerAreasPoints[index];
}

Image* HatchedAreas::ChooseScoreAreaByIndex(int index) {
    return RemoveScoreArea(index);
}

Image* HatchedAreas::ChooseAngerAreaByIndex(int index) {
    return RemoveAngerArea(index);
}

Image* HatchedAreas::RemoveScoreArea(int index) {
    if (!InRange(index, scoreAreaSpacesValues.size())) {
        Log::Error("No laughter area at that index");
        return nullptr;
    }
    // Fetched before the erasing, which moves later areas down: once index 0 is removed, the old
    // area 1 answers to 0.
    Image* image =
        InRange(index, scoreAreasImages.size()) ? scoreAreasImages[index].get() : nullptr;
    EraseAt(scoreAreasImages, index);
    EraseAt(scoreAreaSpacesValues, index);
    EraseAt(scoreAreaIncValues, index);
    EraseAt(scoreAreasPoints, index);
    return image;
}

// Touches the irritation lists alone, so indices held for the laughter bar stay valid.
Image* HatchedAreas::RemoveAngerArea(int index) {
    if (!InRange(index, angerAreaSpacesValues.size())) {
        Log::Error("No irritation area at that index");
        return nullptr;
    }
    Image* image =
        InRange(index, angerAreasImages.size()) ? angerAreasImages[index].get() : nullptr;
    EraseAt(angerAreasImages, index);
    EraseAt(angerAreaSpacesValues, index);
    EraseAt(angerAreaIncValues, index);
    EraseAt(angerAreasPoints, index);
    return image;
}

}  // namespace velmora
