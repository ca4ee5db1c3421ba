/*
 * Resolves tableFile with DataPath, has LocalizationTableLoader read and check it, and wraps the
 * record in the Russian type; a failure is passed on.
 */
#include "content/localization/LocalizationData_Russian.h"

#include "content/localization/LocalizationTableLoader.h"
#include "platform/core/DataPath.h"

namespace velmora {

Result<LocalizationData_Russian> LocalizationData_Russian::Load() {
    VELMORA_TRY_ASSIGN(table, LocalizationTableLoader::LoadFile(DataPath(tableFile)));
    return Result<LocalizationData_Russian>::Success(LocalizationData_Russian(std::move(table)));
}

}  // namespace velmora
