#pragma once
// The names the I/O interfaces have long spelt the error carrier with: IoResult is Result and
// IoStatus is Status (platform/core/Result.h), one carrier under two spellings.

#include "platform/core/Result.h"

namespace velmora {

template <typename T>
using IoResult = Result<T>;
using IoStatus = Status;

}  // namespace velmora
