#pragma once
// The Russian text table, read from data/lang/ru.json. A fresh one is made at each change of
// language, so an edited table shows up without restarting the game.

#include <utility>

#include "content/localization/LocalizationData.h"
#include "platform/core/Result.h"

namespace velmora {

class LocalizationData_Russian final : public LocalizationData {
public:
    // Below the data root (platform/core/DataPath.h).
    static constexpr const char* tableFile = "lang/ru.json";

    // Reads and checks the table; the error names the file and every faulty key.
    static Result<LocalizationData_Russian> Load();

private:
    explicit LocalizationData_Russian(LocalizationData table)
        : LocalizationData(std::move(table)) {}
};

}  // namespace velmora
