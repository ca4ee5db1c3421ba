/*
 * Formats moves, results and menu steps as single lines, in a text form for readers and a JSON
 * form for programs. The functions keep no state and leave the line break to the caller. Counter
 * values go through the progress bar's formatter and multipliers through a fixed one-decimal
 * format, while enum values and zones become names, with "?" for a value outside the known ones.
 */
#include "autoplay/AutoplayTranscript.h"

#include <cstdio>
#include <sstream>

#include "presentation/ProgressBar.h"

namespace velmora::autoplay_transcript {
namespace {

// Indexed by zone number, so the order matters and the bound in ZoneName must match the length.
constexpr const char* zoneNames[] = {"soles", "thighs", "belly", "underarms", "neck"};

const char* ZoneName(int zone) {
    return zone >= 0 && zone < 5 ? zoneNames[zone] : "?";
}

std::string Number(float value) {
    return ProgressBar::FormatGeneral(value);
}

// Keeps one decimal even for whole multipliers: 2 is written as "2.0" and 1.5 as "1.5".
std::string OneDecimal(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
    return text;
}

}  // namespace

const char* PowerName(Power power) {
    switch (power) {
        case Power::Easy:
            return "Easy";
        case Power::Normal:
            return "Normal";
        case Power::Hard:
            return "Hard";
    }
    // Reached only by a value that is none of the enumerators. With no default case, a compiler
    // can still warn when a new enumerator is not handled.
    return "?";
}

const char* ResultName(GameResultType type) {
    switch (type) {
        case GameResultType::DefeatLives:
            return "DefeatLives";
        case GameResultType::DefeatTimer:
            return "DefeatTimer";
        case GameResultType::DefeatSens:
            return "DefeatSens";
        case GameResultType::Win:
            return "Win";
        case GameResultType::WinHard:
            return "WinHard";
    }
    return "?";
}

std::string MoveLine(const AutoplayMove& m) {
    std::ostringstream line;
    line << "move " << m.move << ": tool " << m.tool << ", zone " << m.zone << " ("
         << ZoneName(m.zone) << "), " << PowerName(m.power) << " | roulette " << m.roulette << " x"
         << OneDecimal(m.multiplier) << " = " << m.points << " points | score " << Number(m.score)
         << ", irritation " << Number(m.anger) << ", stamina " << Number(m.lives);
    return line.str();
}

// Carries the same values as MoveLine except the zone's name; "anger" and "lives" are what the
// text line calls irritation and stamina.
std::string MoveJson(const AutoplayMove& m) {
    std::ostringstream line;
    line << "{\"move\": " << m.move << ", \"tool\": " << m.tool << ", \"zone\": " << m.zone
         << ", \"power\": \"" << PowerName(m.power) << "\", \"roulette\": " << m.roulette
         << ", \"multiplier\": " << OneDecimal(m.multiplier) << ", \"points\": " << m.points
         << ", \"score\": " << Number(m.score) << ", \"anger\": " << Number(m.anger)
         << ", \"lives\": " << Number(m.lives) << "}";
    return line.str();
}

std::string ResultLine(const AutoplayResult& r) {
    std::ostringstream line;
    // Both conditions are needed: the line below dereferences the optional result, so a finished
    // run without one is also reported as having no result.
    if (!r.finished || !r.result) {
        line << "no result: " << r.problem << " (score " << Number(r.score) << " of "
             << Number(r.goal) << " after " << r.moves << " moves)";
        return line.str();
    }
    line << "result " << ResultName(*r.result) << ": score " << Number(r.score) << " of "
         << Number(r.goal) << " after " << r.moves << " moves (episode " << r.episode << ", level "
         << r.level << ")";
    return line.str();
}

std::string ResultJson(const AutoplayResult& r) {
    std::ostringstream line;
    line << "{\"result\": ";
    if (r.finished && r.result) {
        line << "\"" << ResultName(*r.result) << "\"";
    } else {
        // The key stays in the object with a null value, so a program can read "result" from any
        // of these lines.
        line << "null";
    }
    line << ", \"score\": " << Number(r.score) << ", \"goal\": " << Number(r.goal)
         << ", \"moves\": " << r.moves << ", \"episode\": " << r.episode
         << ", \"level\": " << r.level;
    // A run that found no result says why, so that a stuck game can be told from a lost one.
    if (!(r.finished && r.result)) line << ", \"problem\": \"" << r.problem << "\"";
    line << "}";
    return line.str();
}

std::string StepJson(const std::string& step) {
    std::string escaped;
    for (char c : step) {
        // A quote or backslash gets a backslash in front, so that it does not end or alter the
        // JSON string: a"b becomes a\"b.
        if (c == '"' || c == '\\') escaped += '\\';
        escaped += c;
    }
    return "{\"step\": \"" + escaped + "\"}";
}

}  // namespace velmora::autoplay_transcript
