#pragma once
// A player model that lets another choose and keeps what it saw: the view before every move,
// the move it asked for, and the view and roulette number after the game finished with it.

#include <memory>
#include <optional>
#include <vector>

#include "autoplay/players/PlayerModel.h"

namespace velmora::testing {

class RecordingPlayer : public PlayerModel {
public:
    struct Move {
        GameView before;
        // What the inner model asked for at each step, by id.
        int tool = -1;
        int zone = -1;
        std::optional<Power> power;
        std::optional<GameView> after;
        int roulette = -1;
    };

    explicit RecordingPlayer(std::shared_ptr<PlayerModel> inner) : inner(std::move(inner)) {}

    std::string_view Name() const override { return inner->Name(); }
    std::size_t ChooseTool(const GameView& view, const std::vector<int>& tools,
                           std::mt19937_64& random) override {
        moves.push_back({});
        moves.back().before = view;
        const std::size_t index = inner->ChooseTool(view, tools, random);
        if (index < tools.size()) moves.back().tool = tools[index];
        return index;
    }
    std::size_t ChooseZone(const GameView& view, int tool, const std::vector<int>& zones,
                           std::mt19937_64& random) override {
        const std::size_t index = inner->ChooseZone(view, tool, zones, random);
        if (!moves.empty() && index < zones.size()) moves.back().zone = zones[index];
        return index;
    }
    std::size_t ChoosePower(const GameView& view, int tool, int zone,
                            const std::vector<Power>& powers, std::mt19937_64& random) override {
        const std::size_t index = inner->ChoosePower(view, tool, zone, powers, random);
        if (!moves.empty() && index < powers.size()) moves.back().power = powers[index];
        return index;
    }
    void MoveFinished(const GameView& after, int roulette) override {
        if (moves.empty()) return;
        moves.back().after = after;
        moves.back().roulette = roulette;
        inner->MoveFinished(after, roulette);
    }

    std::vector<Move> moves;

private:
    std::shared_ptr<PlayerModel> inner;
};

}  // namespace velmora::testing
