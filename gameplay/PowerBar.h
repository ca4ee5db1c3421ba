#pragma once
// The intensity panel: offers the intensities that the selected tool-zone pair has, placed at
// the open zone. Its rectangle has exactly four children: the Easy, Normal and Hard buttons
// (children 0 to 2) and one that is not a button.

#include <map>
#include <string>
#include <vector>

#include "gameplay/Power.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace velmora {

class GameObject;
class RectTransform;

class PowerBar : public Component {
public:
    static inline ProcessWide<Ref<PowerBar>> single;

    // Rebuilds powers from the combination list.
    static void LoadPowers(const std::vector<std::string>& combinations);
    // Shows the buttons that the tool-zone key offers and opens the panel at the open zone; a
    // key without intensities changes nothing.
    static void SetupPanel(const std::string& key);
    static void ShowPanel();
    static void HidePanel();

    // The intensities offered for a tool-zone key (empty when it has none).
    const std::vector<Power>& GetPowerList(const std::string& key) const;
    int GetPowerCount(const std::string& key) const;

    // The panel (scene data).
    RectTransform* rect = nullptr;
    // Where the open panel may lie (scene data, optional): a panel that would stick out of it
    // at its zone is moved by the least that brings it inside, so that it never covers what
    // lies around that area; moved up or down, it keeps clear of the square of half side
    // zoneClearance (in the area's units) about the zone, where the player's mark is.
    RectTransform* area = nullptr;
    float zoneClearance = 0;
    // Children 0 to 2 of the panel, taken on creation.
    std::vector<GameObject*> Buttons;
    // Tool-zone key -> the intensities the episode offers for it.
    std::map<std::string, std::vector<Power>> powers;

protected:
    void OnCreate() override;
};

}  // namespace velmora
