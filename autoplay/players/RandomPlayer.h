#pragma once
// The bot's first way of playing: every step of a move drawn uniformly from what the screen
// offers, from the bot's own generator. It reads nothing of the game.

#include "autoplay/players/PlayerModel.h"

namespace velmora {

class RandomPlayer : public PlayerModel {
public:
    std::string_view Name() const override { return "random"; }
    std::size_t ChooseTool(const GameView& view, const std::vector<int>& tools,
                           std::mt19937_64& random) override;
    std::size_t ChooseZone(const GameView& view, int tool, const std::vector<int>& zones,
                           std::mt19937_64& random) override;
    std::size_t ChoosePower(const GameView& view, int tool, int zone,
                            const std::vector<Power>& powers, std::mt19937_64& random) override;
};

}  // namespace velmora
