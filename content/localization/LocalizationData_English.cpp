#include "content/localization/LocalizationData_English.h"

#include "content/localization/LocalizationTableLoader.h"
#include "platform/core/DataPath.h"

namespace velmora {

LocalizationResult<LocalizationData_English> LocalizationData_English::Load() {
    auto table = LocalizationTableLoader::LoadFile(DataPath(tableFile));
    if (!table.Ok()) return LocalizationResult<LocalizationData_English>::Failure(table.Error());
    return LocalizationResult<LocalizationData_English>::Success(
        LocalizationData_English(std::move(table).Value()));
}

}  // namespace velmora
