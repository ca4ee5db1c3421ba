/*
 * Turns a libav error code into text; unknown codes get a generic message.
 */
#include "platform/desktop/FfmpegErrorText.h"

extern "C" {
#include <libavutil/error.h>
}

namespace velmora {

std::string FfmpegErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

}  // namespace velmora
