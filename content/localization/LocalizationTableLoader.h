#pragma once
// Reads a language's text table from a JSON file and checks it against LocalizationData's keys.
//
// File shape: a top-level object of group objects ("menu", "photoAlbum", ...) whose members are
// the text keys, each a string, plus "girlsData": episode signature -> the ten text keys whose
// texts make up that card's entry, in card order. Every key must be present, in its group, once;
// a key the record does not know is as much an error as a missing one, so a typo in a table
// never falls back silently to an empty label.

#include <string>
#include <string_view>

#include "content/localization/Language.h"
#include "content/localization/LocalizationData.h"
#include "platform/core/Result.h"

namespace velmora {

class LocalizationTableLoader {
public:
    // Reads the file at path. On failure the error names the file and every faulty key.
    static Result<LocalizationData> LoadFile(const std::string& path);

    // Checks an already read table; fileName only names the source in error texts.
    static Result<LocalizationData> Parse(std::string_view text, std::string_view fileName);

    // The shipped table of a language (English or Russian); any other value is an error, so
    // the caller keeps its previous table.
    static Result<LocalizationData> LoadLanguage(Language language);
};

}  // namespace velmora
