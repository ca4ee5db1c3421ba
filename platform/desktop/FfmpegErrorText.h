#pragma once
// The words libav gives for one of its error codes, for the messages that name what failed.

#include <string>

namespace velmora {

std::string FfmpegErrorText(int code);

}  // namespace velmora
