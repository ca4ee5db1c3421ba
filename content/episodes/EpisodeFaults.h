#pragma once
// Collects every fault found in one episode file, each line naming the file and the field, so
// that a designer sees all of them in one run.

#include <string>
#include <string_view>

#include "platform/core/Result.h"

namespace velmora {

class EpisodeFaults {
public:
    explicit EpisodeFaults(std::string_view fileName) : fileName(fileName) {}

    // A fault of the file as a whole (not JSON, not an object).
    void AddFile(std::string_view message) { Append(std::string(message)); }
    // "<file>: field "<field>": <message>".
    void Add(std::string_view field, std::string_view message) {
        Append("field \"" + std::string(field) + "\": " + std::string(message));
    }
    // "<file>: field "<field>" entry <i>: <message>".
    void AddEntry(std::string_view field, std::size_t entry, std::string_view message) {
        Append("field \"" + std::string(field) + "\" entry " + std::to_string(entry) + ": " +
               std::string(message));
    }

    bool Any() const { return !text.empty(); }
    // Every fault, one per line, as one failure placed at the file; only when Any().
    Failure Failed() const { return Failure(text, fileName); }
    const std::string& FileName() const { return fileName; }

private:
    void Append(const std::string& line) {
        if (!text.empty()) text += '\n';
        text += fileName + ": " + line;
    }

    std::string fileName;
    std::string text;
};

}  // namespace velmora
