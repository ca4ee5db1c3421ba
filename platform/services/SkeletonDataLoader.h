#pragma once
// Reads animation sets from JSON (data/animations/*.json) and validates them completely, so a
// mistake in the data shows as one message naming the file and the field, never as a wrong
// pose later. The format:
//
//   {
//     "animations": {
//       "Show": {
//         "duration": 0.4,              // seconds, at least 0.01
//         "fadeIn": 0.1,                // optional, seconds, default 0
//         "bones": {                    // optional; bone path -> tracks
//           "Ring": {
//             "position": [{"time": 0, "value": [0, 0]}, ...],   // [x, y]
//             "scale":    [{"time": 0, "value": [1, 1]}, ...],   // [x, y]
//             "rotation": [{"time": 0, "value": 0}, ...],        // degrees
//             "alpha":    [{"time": 0, "value": 1}, ...]         // 0 to 1
//           }
//         },
//         "events": [{"time": 0.4, "name": "ShowEnd"}]           // optional
//       }
//     }
//   }
//
// Key and event times lie within 0 and the duration; a track's key times do not decrease.
// Unknown fields are errors, so a misspelt track is not silently ignored.
//
// Errors read "<file>: <field>: <what is wrong>", for example
// "animations/zone_mark.json: animations.Show.events[0].time: must lie within 0 and the duration".

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Result.h"
#include "platform/services/SkeletonData.h"

namespace velmora {

class SkeletonDataLoader {
public:
    using Result = velmora::Result<std::shared_ptr<const SkeletonData>>;

    // Reads DataPath(relativePath); messages name relativePath.
    static Result Load(std::string_view relativePath);
    // Parses text; messages name sourceName.
    static Result Parse(std::string_view text, std::string_view sourceName);
};

}  // namespace velmora
