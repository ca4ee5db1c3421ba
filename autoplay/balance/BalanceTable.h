#pragma once
// The figures of a balance run: for every episode, level and player model, how many games were
// played and won, the win rate with its 95 % interval (Wilson's score interval, which stays
// within 0 and 1 and is honest at 0 or all wins, where the plain normal one collapses), the
// mean number of moves and the mean final score; and the warnings a designer needs from them.

#include <string>
#include <vector>

namespace velmora {

struct Interval {
    double low = 0;
    double high = 0;
};

// The 95 % Wilson score interval of wins out of games; [0, 1] for no games.
Interval WilsonInterval(int wins, int games);

struct BalanceRow {
    int episode = 0;
    int level = 0;
    std::string model;
    int games = 0;
    int wins = 0;
    int stuck = 0;     // games that reached no result
    double moves = 0;  // sums while games are added, means once Finish has run
    double score = 0;
    float goal = 0;

    double WinRate() const { return games > 0 ? static_cast<double>(wins) / games : 0; }
    Interval WinInterval() const { return WilsonInterval(wins, games); }
};

// One finished game, as a worker reports it.
struct BalanceGame {
    int episode = 0;
    int level = 0;
    int model = 0;  // index into the run's models
    bool finished = false;
    bool won = false;
    int moves = 0;
    float score = 0;
    float goal = 0;
};

class BalanceTable {
public:
    BalanceTable(std::vector<std::string> models, int episodes, int levels);

    void Add(const BalanceGame& game);
    // Turns the sums into means; call once, after the last game.
    void Finish();

    const std::vector<BalanceRow>& Rows() const { return rows; }
    const std::vector<std::string>& Models() const { return models; }
    const BalanceRow* Find(int episode, int level, const std::string& model) const;

    // The table as text, one line per episode, level and model.
    std::string Text() const;
    // The warnings, one line each:
    //  - a level that no model won;
    //  - a level the best model (the one with the most wins in the episode) wins clearly more
    //    often than the level before it: the two intervals do not overlap;
    //  - a level where random wins as often as planner (random's rate lies within the
    //    planner's interval, or above it), so that skill does not matter; only where planner
    //    won some game and both models played.
    std::vector<std::string> Warnings() const;

private:
    BalanceRow& At(int episode, int level, int model);
    std::string BestModel(int episode) const;

    std::vector<std::string> models;
    int episodes;
    int levels;
    std::vector<BalanceRow> rows;
};

}  // namespace velmora
