#pragma once
// The common part of the models that decide a whole move at once: at the tool step the model
// picks one combination among those the offered tools can play, and the zone and intensity
// steps then tap the zone and intensity of that plan. Where the screen does not offer what was
// planned (a zone not marked, an intensity not shown) the step falls back to the first offer.

#include <optional>

#include "autoplay/players/PlayerModel.h"

namespace velmora {

class WholeMovePlayer : public PlayerModel {
public:
    std::size_t ChooseTool(const GameView& view, const std::vector<int>& tools,
                           std::mt19937_64& random) override;
    std::size_t ChooseZone(const GameView& view, int tool, const std::vector<int>& zones,
                           std::mt19937_64& random) override;
    std::size_t ChoosePower(const GameView& view, int tool, int zone,
                            const std::vector<Power>& powers, std::mt19937_64& random) override;

    // The move this model prefers among moves (never empty), given the view.
    virtual Combination Choose(const GameView& view, const std::vector<Combination>& moves) = 0;

    // The combinations of the rules that the offered tools play, in the rules' order.
    static std::vector<Combination> Playable(const GameRules& rules, const std::vector<int>& tools);

private:
    std::optional<Combination> planned;
};

}  // namespace velmora
