#pragma once
// The menu's statistics window ("Game rating"): one row per finished game that saved a
// statistic, with its score, and the average score. The rows come from the text SaveManager
// keeps under "Statistic": episodeName:score/100 joined by "|", for example
// "Ep1:57/100|Ep1:100/100". The rank table beside them is static text of the localization; no
// rank is computed from the scores.
//
// The list is filled once per showing: each fill first removes the rows of the previous one,
// so the first-frame call and the menu-loaded call never show a game twice. Reading never
// writes the stored text back, so a damaged row loses nothing; it is logged and the list stops
// there.
//
// Main thread only.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace velmora {

class Text;

// One row of the list: the episode's name and the score text as stored ("57/100").
class StatisticElement : public Component {
public:
    // The text labels of child 0 and child 1, found on creation; null when the row lacks them.
    Ref<Text> nameText;
    Ref<Text> scoreText;

    StatisticElement& SetName(std::string_view text);
    StatisticElement& SetScore(std::string_view score);

protected:
    void OnCreate() override;
};

class StatisticManager : public Component {
public:
    static inline ProcessWide<Ref<StatisticManager>> single;

    // Scene data: the template of one row (it carries a StatisticElement), the parent of the
    // rows, and the label of the average score.
    Prefab statElementPrefab;
    Ref<GameObject> holder;
    Ref<Text> avgText;

    struct Row {
        std::string name;   // the part before ":", for example "Ep1"
        std::string score;  // the part after it, unchanged, for example "57/100"
    };
    // What a stored text shows: the rows up to the first damaged one, and the average when
    // every entry could be read. Empty entries are skipped but still count for the average.
    struct Rows {
        std::vector<Row> rows;
        std::optional<int> average;
        bool damaged = false;
    };

    // Reads any text without failing. A row without ":" stops the list before it; a row whose
    // score (the part before "/") is not a whole number is listed and stops the list after it.
    // Either leaves the average unset.
    static Rows ParseRows(std::string_view rawStatistic);

    // Replaces the listed rows with those of the stored text and writes the average into
    // avgText; a damaged row is logged and the average label keeps its text.
    void Create(std::string_view rawStatistic);

    // The rows currently listed under holder, in order (rows being removed are left out).
    std::vector<StatisticElement*> ListedRows() const;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnSceneLoaded(int sceneIndex) override;

private:
    void ClearRows();
};

}  // namespace velmora
