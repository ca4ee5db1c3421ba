/*
 * Resolves tableFile with DataPath, has LocalizationTableLoader read and check it, and wraps the
 * record in the English type; a failure is passed on.
 */
#include "content/localization/LocalizationData_English.h"

#include "content/localization/LocalizationTableLoader.h"
#include "platform/core/DataPath.h"

namespace velmora {

Result<LocalizationData_English> LocalizationData_English::Load() {
    VELMORA_TRY_ASSIGN(table, LocalizationTableLoader::LoadFile(DataPath(tableFile)));
    return Result<LocalizationData_English>::Success(LocalizationData_English(std::move(table)));
}

}  // namespace velmora
