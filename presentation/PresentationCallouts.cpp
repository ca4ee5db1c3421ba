#include "presentation/PresentationCallouts.h"

#include "content/EpisodeData.h"
#include "presentation/EpisodeClipSetup.h"

namespace velmora {

void PresentationCallouts::Install() {
    EpisodeData::handClipsToSequencer = &EpisodeClipSetup::HandOver;
}

}  // namespace velmora
