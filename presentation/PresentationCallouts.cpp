/*
 * Assigns static presentation functions to callout members of EpisodeData, GameManager and
 * UIGameManager, through which those classes reach the video player, clip setup and black screen.
 * Repeated calls assign the same functions.
 */
#include "presentation/PresentationCallouts.h"

#include "content/EpisodeData.h"
#include "gameplay/GameManager.h"
#include "gameplay/UIGameManager.h"
#include "presentation/BlackScreen.h"
#include "presentation/EpisodeClipSetup.h"
#include "presentation/GameVideoPlayer.h"

namespace velmora {

void PresentationCallouts::Install() {
    EpisodeData::handClipsToSequencer = &EpisodeClipSetup::HandOver;
    GameManager::pauseAllPlayers = &GameVideoPlayer::PauseAllPlayers;
    GameManager::resumeAllPlayers = &GameVideoPlayer::ResumeAllPlayers;
    GameManager::stopGamePlayer = &GameVideoPlayer::StopGamePlayer;
    UIGameManager::actionBlackScreen = &BlackScreen::ActionBlackScreen;
}

}  // namespace velmora
