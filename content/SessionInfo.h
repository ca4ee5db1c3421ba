#pragma once
// The record of one game that goes into the statistics when the game ends: the episode and the
// laughter points summed over its moves.

#include <string>

namespace velmora {

class SessionInfo {
public:
    explicit SessionInfo(std::string n) : name(std::move(n)) {}

    const std::string& episodeName() const { return name; }
    float score() const { return total; }

    // Only whole numbers are ever added: the points of a move as shown on screen.
    void IncScore(float newScore) { total += newScore; }

private:
    std::string name;
    float total = 0;
};

}  // namespace velmora
