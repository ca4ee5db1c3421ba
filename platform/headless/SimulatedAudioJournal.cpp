/*
 * Holds the audio records in the order they arrived and answers queries by scanning them from the
 * oldest on. Record bounds the list by dropping its oldest part, so counts and lists cover only
 * what is still kept.
 */
#include "platform/headless/SimulatedAudioJournal.h"

#include <cassert>
#include <cstdio>

namespace velmora {

namespace {

// The kind shows only in a play, where it replaces the word: a one-shot reads "one-shot", but
// stopping a feed reads plain "stop".
const char* ActionWord(const AudioPlayRecord& record) {
    switch (record.action) {
        case AudioAction::Play:
            switch (record.kind) {
                case AudioPlayKind::Clip:
                    return "play";
                case AudioPlayKind::OneShot:
                    return "one-shot";
                case AudioPlayKind::Feed:
                    return "feed";
            }
            return "play";
        case AudioAction::Stop:
            return "stop";
        case AudioAction::Pause:
            return "pause";
        case AudioAction::UnPause:
            return "unpause";
        case AudioAction::Pitch:
            return "pitch";
        case AudioAction::End:
            return "end";
    }
    // Reached only by a value outside the enum, since the switch names every action.
    return "?";
}

// Pitches are short decimals (1, 0.85, 0.7): print them without trailing zeros.
std::string PitchText(float pitch) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(pitch));
    std::string result = text;
    while (!result.empty() && result.back() == '0') result.pop_back();
    // 0.850 has become 0.85 by now, while 1.000 has become "1." and still has to lose its point.
    // The zero loop stops at the point, so 10.000 gives 10 and not 1.
    if (!result.empty() && result.back() == '.') result.pop_back();
    return result;
}

}  // namespace

SimulatedAudioJournal& SimulatedAudioJournal::Shared() {
    static SimulatedAudioJournal journal;
    return journal;
}

void SimulatedAudioJournal::Record(AudioPlayRecord record) {
    // Dropping half at a time keeps the cost of a record constant on average.
    if (records.size() >= 2 * KeptRecords) {
        // The record that finds 20000 in the list erases the oldest 10000 and makes the total
        // 10001.
        records.erase(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(KeptRecords));
    }
    records.push_back(std::move(record));
}

std::size_t SimulatedAudioJournal::Count(std::string_view source, std::string_view clip) const {
    std::size_t count = 0;
    for (const AudioPlayRecord& record : records) {
        // The clip name has to match exactly: an empty clip is no wildcard, as an empty source is.
        // A looping clip counts once, however often it wraps.
        if (record.action != AudioAction::Play || record.clip != clip) continue;
        if (source.empty() || record.source == source) ++count;
    }
    return count;
}

std::vector<std::pair<std::string, std::string>> SimulatedAudioJournal::Plays() const {
    std::vector<std::pair<std::string, std::string>> plays;
    for (const AudioPlayRecord& record : records) {
        if (record.action == AudioAction::Play) plays.emplace_back(record.source, record.clip);
    }
    return plays;
}

std::vector<std::string> SimulatedAudioJournal::Lines(std::string_view source) const {
    std::vector<std::string> lines;
    for (const AudioPlayRecord& record : records) {
        if (!source.empty() && record.source != source) continue;
        std::string line = record.source + " " + ActionWord(record) + " ";
        line += record.clip.empty() ? "-" : record.clip;
        line += " " + PitchText(record.pitch);
        lines.push_back(std::move(line));
    }
    return lines;
}

const AudioPlayRecord& SimulatedAudioJournal::Last() const {
    assert(!records.empty() && "Last() on an empty audio journal");
    // The reference points into the list, so a later Record or Clear can invalidate it; copy the
    // record to keep it.
    return records.back();
}

}  // namespace velmora
