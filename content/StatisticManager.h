#pragma once
// The statistics window of the menu: reads the statistic rows that SaveManager keeps under
// "Statistic" (episodeName:score/100 joined by "|") and lists them with their average score.
//
// The window's rows, their template and the average label are built with the menu; until then
// this component keeps the rows and the average text it would show.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace velmora {

class StatisticManager : public Component {
public:
    static inline Ref<StatisticManager> single;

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

    // Reads any text without failing: a row without ":" or with a score that is not a whole
    // number stops the list at that row and leaves the average unset.
    static Rows ParseRows(std::string_view rawStatistic);

    // Shows the stored rows; a damaged row is logged and ends the list there.
    void Create(std::string_view rawStatistic);

    const std::vector<Row>& ShownRows() const { return shownRows; }
    // The average label's text; keeps its previous text when the rows gave no average.
    const std::string& AverageText() const { return averageText; }

protected:
    void OnCreate() override;

private:
    std::vector<Row> shownRows;
    std::string averageText;
};

}  // namespace velmora
