/*
 * Turns the stored statistic text into row objects under holder and an average label. Create
 * drives it: it removes the listed rows, has ParseRows split the text without touching the scene,
 * then instantiates the template once per parsed row. The text arrives through
 * SaveManager::GetStatistic, which calls back into Create only when a statistic is stored, so with
 * none stored the window stays as it was.
 */
#include "content/StatisticManager.h"

#include <charconv>
#include <cstdint>
#include <system_error>
#include <utility>

#include "content/DecimalText.h"
#include "content/SaveManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"

namespace velmora {
namespace {

Text* ChildText(GameObject* object, std::size_t index) {
    // A row template with fewer children gives a null label, which SetName and SetScore then skip.
    if (object == nullptr || index >= object->ChildCount()) return nullptr;
    return object->GetChild(index)->GetComponent<Text>();
}

}  // namespace

void StatisticElement::OnCreate() {
    nameText = ChildText(gameObject(), 0);
    scoreText = ChildText(gameObject(), 1);
}

StatisticElement& StatisticElement::SetName(std::string_view text) {
    if (Text* label = nameText.get()) label->text = std::string(text);
    return *this;
}

StatisticElement& StatisticElement::SetScore(std::string_view score) {
    if (Text* label = scoreText.get()) label->text = std::string(score);
    return *this;
}

StatisticManager::Rows StatisticManager::ParseRows(std::string_view rawStatistic) {
    Rows result;
    // A leading separator gives no rows and no average, yet does not count as damage.
    if (rawStatistic.empty() || rawStatistic.front() == '|') return result;

    std::int64_t sum = 0;
    std::int64_t entries = 0;
    std::size_t start = 0;
    // The bound includes size() so that a trailing separator yields one last empty entry:
    // "Ep1:57/100|" counts two entries and averages 57 / 2 = 28.
    while (start <= rawStatistic.size()) {
        std::size_t bar = rawStatistic.find('|', start);
        if (bar == std::string_view::npos) bar = rawStatistic.size();
        const std::string_view entry = rawStatistic.substr(start, bar - start);
        start = bar + 1;
        ++entries;
        if (entry.empty()) continue;

        const std::size_t colon = entry.find(':');
        if (colon == std::string_view::npos) {
            result.damaged = true;
            return result;
        }
        const std::string_view score = entry.substr(colon + 1);
        // The row is listed before its score is read, as the list fills row by row.
        result.rows.push_back(Row{std::string(entry.substr(0, colon)), std::string(score)});
        // Without a "/", find returns npos and the whole score text is parsed, so "57" reads like
        // "57/100".
        const std::optional<int> points = ParseWholeInt(score.substr(0, score.find('/')));
        if (!points) {
            result.damaged = true;
            return result;
        }
        sum += *points;
    }
    // entries is at least 1: the text is not empty and does not start with a separator.
    result.average = static_cast<int>(sum / entries);
    return result;
}

void StatisticManager::OnCreate() {
    RegisterSingle(single, this);
}

void StatisticManager::OnFirstFrame() {
    if (single == this) SaveManager::GetStatistic(this);
}

void StatisticManager::OnSceneLoaded(int sceneIndex) {
    if (single == this && sceneIndex == 0) SaveManager::GetStatistic(this);
}

void StatisticManager::ClearRows() {
    // ListedRows returns its own vector, so destroying objects here cannot disturb the iteration
    // over holder's children.
    for (StatisticElement* row : ListedRows()) GameObject::Destroy(row->gameObject());
}

std::vector<StatisticElement*> StatisticManager::ListedRows() const {
    std::vector<StatisticElement*> rows;
    GameObject* parent = holder.get();
    if (parent == nullptr) return rows;
    for (std::size_t i = 0; i < parent->ChildCount(); ++i) {
        GameObject* child = parent->GetChild(i);
        if (child->IsDestroyPending()) continue;
        if (auto* row = child->GetComponent<StatisticElement>()) rows.push_back(row);
    }
    return rows;
}

void StatisticManager::Create(std::string_view rawStatistic) {
    GameObject* parent = holder.get();
    if (parent == nullptr) {
        Log::Error("Statistic holder not set");
        return;
    }
    ClearRows();
    const Rows parsed = ParseRows(rawStatistic);
    for (const Row& row : parsed.rows) {
        GameObject* made = GameObject::Instantiate(statElementPrefab, parent);
        StatisticElement* element =
            made != nullptr ? made->GetComponent<StatisticElement>() : nullptr;
        // Every row uses the same template, so the first failure ends the fill with one log line;
        // the average is not written.
        if (element == nullptr) {
            GameObject::Destroy(made);
            Log::Error("Statistic row template has no StatisticElement");
            return;
        }
        element->SetName(row.name).SetScore(row.score);
    }
    if (parsed.damaged) {
        Log::Error("Statistic row is damaged, the list stops there");
        return;
    }
    // An empty text has no average either, so the label keeps its previous text.
    if (parsed.average && avgText) avgText->text = std::to_string(*parsed.average);
}

}  // namespace velmora
