#pragma once
// The one interface behind which the bot's ways of choosing a move sit. A move is chosen in
// the three steps the screen asks for: a tool among those that take a tap, a zone among those
// the tool marks, an intensity among those the zone offers. Each step returns the index of
// its choice in the list it is given. A model that plans the whole move at the first step
// keeps its plan for the next two.
//
// The bot hands every step its own generator, so that a model that draws (random) draws from
// the same sequence the bot's other choices do, and one seed still gives one game.

#include <cstddef>
#include <random>
#include <string_view>
#include <vector>

#include "autoplay/players/GameView.h"
#include "gameplay/Power.h"

namespace velmora {

class PlayerModel {
public:
    virtual ~PlayerModel() = default;

    virtual std::string_view Name() const = 0;
    // view is what the screen shows before the move; it stays the same for the move's steps.
    virtual std::size_t ChooseTool(const GameView& view, const std::vector<int>& tools,
                                   std::mt19937_64& random) = 0;
    virtual std::size_t ChooseZone(const GameView& view, int tool, const std::vector<int>& zones,
                                   std::mt19937_64& random) = 0;
    virtual std::size_t ChoosePower(const GameView& view, int tool, int zone,
                                    const std::vector<Power>& powers, std::mt19937_64& random) = 0;
    // After the game has finished with a move (its area check done): the view then, and the
    // number the roulette settled on (-1 when it did not settle).
    virtual void MoveFinished(const GameView& after, int roulette) {
        (void)after;
        (void)roulette;
    }
};

// An index below count from the generator: the plain modulus of its output, since the
// generator is fully specified by the standard and the library's distributions are not.
inline std::size_t PickIndex(std::mt19937_64& random, std::size_t count) {
    return count > 0 ? static_cast<std::size_t>(random() % count) : 0;
}

}  // namespace velmora
