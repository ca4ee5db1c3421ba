/*
 * Collects the figures of many games into one row per episode, level and model, and turns them
 * into a text table and warnings. The constructor lays the rows out in a fixed order, At computes
 * a position in that order, and Add sums an accepted game into its row. Finish then divides the
 * sums, so Text shows means only after it has run. Warnings rests on the counts of wins and games,
 * which Finish leaves alone, and judges differences by Wilson intervals.
 */
#include "autoplay/balance/BalanceTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace velmora {

// 5 wins of 10 give about 0.24 to 0.76; 0 wins of 10 give 0 to about 0.28, not a width of zero.
Interval WilsonInterval(int wins, int games) {
    if (games <= 0) return {0, 1};
    // The normal quantile of a two-sided 95 % interval.
    constexpr double z = 1.959963984540054;
    const double n = games;
    // The clamp keeps p within 0 and 1, so p * (1 - p) under the root below cannot turn negative.
    const double p = static_cast<double>(std::clamp(wins, 0, games)) / n;
    const double centre = (p + z * z / (2 * n)) / (1 + z * z / n);
    const double half = z / (1 + z * z / n) * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n));
    // Rounding could carry a bound a hair past 0 or 1, hence the limits.
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

BalanceTable::BalanceTable(std::vector<std::string> modelNames, int episodeCount, int levelCount)
    : models(std::move(modelNames)), episodes(episodeCount), levels(levelCount) {
    // The nesting, with the model running fastest, must match the arithmetic in At. Rows exist
    // from the start, so a combination nobody played still shows up with 0 games.
    for (int episode = 1; episode <= episodes; ++episode) {
        for (int level = 1; level <= levels; ++level) {
            for (const std::string& model : models) {
                BalanceRow row;
                row.episode = episode;
                row.level = level;
                row.model = model;
                rows.push_back(row);
            }
        }
    }
}

// With 10 levels and 3 models, episode 2, level 3, model 1 is row (10 + 2) * 3 + 1 = 37. A level
// beyond the last would land in the next episode's rows without an error, which is why Add checks
// each number by itself first.
BalanceRow& BalanceTable::At(int episode, int level, int model) {
    const auto index = (static_cast<std::size_t>(episode - 1) * static_cast<std::size_t>(levels) +
                        static_cast<std::size_t>(level - 1)) *
                           models.size() +
                       static_cast<std::size_t>(model);
    return rows.at(index);
}

void BalanceTable::Add(const BalanceGame& game) {
    if (game.episode < 1 || game.episode > episodes || game.level < 1 || game.level > levels ||
        game.model < 0 || static_cast<std::size_t>(game.model) >= models.size()) {
        return;
    }
    BalanceRow& row = At(game.episode, game.level, game.model);
    ++row.games;
    // A stuck game counts as played but not won, so it lowers the win rate; its moves and score
    // enter the means too.
    if (!game.finished) {
        ++row.stuck;
    } else if (game.won) {
        ++row.wins;
    }
    row.moves += game.moves;
    row.score += game.score;
    // The goal is not averaged: the row keeps that of the last game added.
    row.goal = game.goal;
}

void BalanceTable::Finish() {
    for (BalanceRow& row : rows) {
        // Rows without games stay at zero instead of being divided by zero.
        if (row.games == 0) continue;
        row.moves /= row.games;
        row.score /= row.games;
    }
}

// Searches by name, not by index; the pointer leads into rows, which gets no new entries after
// construction.
const BalanceRow* BalanceTable::Find(int episode, int level, const std::string& model) const {
    for (const BalanceRow& row : rows) {
        if (row.episode == episode && row.level == level && row.model == model) return &row;
    }
    return nullptr;
}

std::string BalanceTable::Text() const {
    std::string text =
        "episode  level  model    games  wins  win rate  95% interval     mean moves  mean score"
        "  goal  stuck\n";
    // snprintf cuts a line that would not fit, so a very long model name costs the end of its
    // line.
    char line[192];
    for (const BalanceRow& r : rows) {
        const Interval i = r.WinInterval();
        std::snprintf(line, sizeof line,
                      "%7d  %5d  %-7s  %5d  %4d  %7.1f%%  %5.1f%% - %5.1f%%  %10.1f  %10.1f  %4.0f"
                      "  %5d\n",
                      r.episode, r.level, r.model.c_str(), r.games, r.wins, 100.0 * r.WinRate(),
                      100.0 * i.low, 100.0 * i.high, r.moves, r.score, static_cast<double>(r.goal),
                      r.stuck);
        text += line;
    }
    return text;
}

std::string BalanceTable::BestModel(int episode) const {
    std::string best;
    // Starting below zero lets a model without wins be chosen; the name stays empty only when
    // there are no models. On a tie the model listed first is kept.
    int bestWins = -1;
    for (const std::string& model : models) {
        int wins = 0;
        for (const BalanceRow& row : rows) {
            if (row.episode == episode && row.model == model) wins += row.wins;
        }
        if (wins > bestWins) {
            bestWins = wins;
            best = model;
        }
    }
    return best;
}

namespace {

std::string Percent(double rate) {
    char text[16];
    std::snprintf(text, sizeof text, "%.0f%%", 100.0 * rate);
    return text;
}

std::string Span(const Interval& i) {
    return Percent(i.low) + "-" + Percent(i.high);
}

std::string Place(int episode, int level) {
    return "episode " + std::to_string(episode) + " level " + std::to_string(level);
}

}  // namespace

std::vector<std::string> BalanceTable::Warnings() const {
    std::vector<std::string> warnings;
    // Where both names are listed, the constructor has made their rows, so the Find calls for them
    // further down cannot return null.
    const bool skillComparable =
        std::find(models.begin(), models.end(), "random") != models.end() &&
        std::find(models.begin(), models.end(), "planner") != models.end();
    for (int episode = 1; episode <= episodes; ++episode) {
        // One model per episode, so that neighbouring levels are compared for the same player.
        const std::string best = BestModel(episode);
        for (int level = 1; level <= levels; ++level) {
            int wins = 0, games = 0;
            for (const std::string& model : models) {
                if (const BalanceRow* row = Find(episode, level, model)) {
                    wins += row->wins;
                    games += row->games;
                }
            }
            if (games > 0 && wins == 0) {
                warnings.push_back(Place(episode, level) + ": no model wins it (" +
                                   std::to_string(games) + " games)");
            }
            const BalanceRow* now = Find(episode, level, best);
            const BalanceRow* before = level > 1 ? Find(episode, level - 1, best) : nullptr;
            // With 50 games each, 10 wins on the level before give about 11% to 33% and 30 wins
            // here 46% to 72%: 46 lies above 33, so the warning is given.
            if (now != nullptr && before != nullptr && now->games > 0 && before->games > 0 &&
                now->WinInterval().low > before->WinInterval().high) {
                warnings.push_back(Place(episode, level) + ": " + best + " wins it clearly more " +
                                   "often than level " + std::to_string(level - 1) + " (" +
                                   Percent(now->WinRate()) + ", " + Span(now->WinInterval()) +
                                   ", against " + Percent(before->WinRate()) + ", " +
                                   Span(before->WinInterval()) + ")");
            }
            if (!skillComparable) continue;
            const BalanceRow* random = Find(episode, level, "random");
            const BalanceRow* planner = Find(episode, level, "planner");
            // A planner without wins has an interval starting at about 0, which random would reach
            // at once; that case says nothing about skill.
            if (random->games == 0 || planner->games == 0 || planner->wins == 0) continue;
            // As often: random's own rate is within the planner's interval or above it.
            if (random->WinRate() >= planner->WinInterval().low) {
                warnings.push_back(Place(episode, level) +
                                   ": random wins it as often as planner (" +
                                   Percent(random->WinRate()) + ", " + Span(random->WinInterval()) +
                                   ", against " + Percent(planner->WinRate()) + ", " +
                                   Span(planner->WinInterval()) + "): skill does not matter");
            }
        }
    }
    return warnings;
}

}  // namespace velmora
