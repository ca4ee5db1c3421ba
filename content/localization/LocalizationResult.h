#pragma once
// The text tables' older spelling of the error carrier: a table load is a Result like any other
// read (platform/core/Result.h). Kept only while the menu builder still spells it so.

#include "platform/core/Result.h"

namespace velmora {

template <class T>
using LocalizationResult = Result<T>;

}  // namespace velmora
