#pragma once
// The languages the game ships text tables for. The values are saved (preference keys "Lang"
// and "Language"), so they never change.

namespace velmora {

enum class Language { English = 0, Russian = 1 };

}  // namespace velmora
