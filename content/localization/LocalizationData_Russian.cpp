#include "content/localization/LocalizationData_Russian.h"

#include "content/localization/LocalizationTableLoader.h"
#include "platform/core/DataPath.h"

namespace velmora {

LocalizationResult<LocalizationData_Russian> LocalizationData_Russian::Load() {
    auto table = LocalizationTableLoader::LoadFile(DataPath(tableFile));
    if (!table.Ok()) return LocalizationResult<LocalizationData_Russian>::Failure(table.Error());
    return LocalizationResult<LocalizationData_Russian>::Success(
        LocalizationData_Russian(std::move(table).Value()));
}

}  // namespace velmora
