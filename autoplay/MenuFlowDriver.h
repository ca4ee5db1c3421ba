#pragma once
// The bot's way through the menu, as a player would take it: from the menu scene it reveals the
// menu, opens the episode selection, chooses a card and an open level, steps through the guide,
// plays the games (the bot, AutoPlayer) with the final window's choices, goes back to the menu
// and opens the card's album to see which photos the games won; then, when asked for more
// games in all, visit after visit. Every frame and tap goes through the bot's hands and every
// draw comes from the bot's generator, so one seed still gives one walk.

#include <functional>
#include <string>
#include <vector>

#include "autoplay/AutoPlayer.h"
#include "platform/core/Result.h"

namespace velmora {

// The way through the menu to a game and back (MenuFlowDriver::PlayFlow).
struct MenuFlowOptions {
    int episode = 1;  // 1 to 3, the card tapped
    int level = 1;    // 1 to 10, the level button tapped; it must be open
    // Games played before going back to the menu: after a win the next level, after a defeat
    // the same level again. The hardest level won ends the games early.
    int games = 2;
    // At the advertisement offer after a win: watch it (true) or decline it.
    bool watchAd = false;
    // Before the first game: the settings window's language and music toggles, tapped once.
    bool switchLanguage = false;
    bool switchMusic = false;
    // The menu is revealed by the bot (CachedVideos::LoadingComplete once each menu has been
    // built), for runs where no package task of the menu will end the start-up.
    bool revealMenu = true;
    // When above `games`: after the first visit the bot goes on through the menu, visit after
    // visit, until this many games have been played in all. Each further visit goes back to
    // the main menu and draws (from the bot's generator) an open card, an open level of it and
    // a number of games from 1 to visitGames, then plays them as the first visit did.
    int totalGames = 0;
    int visitGames = 3;
};

struct MenuFlowResult {
    // False when a step could not be taken; `problem` then says which and why.
    bool finished = false;
    std::string problem;
    std::vector<AutoplayResult> games;
    // Album photos (1-based) the album shows unlocked at the end of a visit that were locked at
    // its start, over every visit.
    std::vector<int> photosWon;
    // Album photos (1-based) shown unlocked by the last album opened; empty when the cards
    // visited have no album.
    std::vector<int> photosUnlocked;
    bool albumShown = false;
    int visits = 0;
};

class MenuFlowDriver {
public:
    // The menu's level window shows this many level buttons.
    static constexpr int menuLevels = 10;

    // bot must outlive the driver.
    explicit MenuFlowDriver(AutoPlayer& bot) : bot(bot) {}

    // From the menu scene that is loaded or about to be loaded: reveals it, chooses the card and
    // the level, steps through the guide, plays the games with the final window's choices, goes
    // back to the menu and opens the card's album; with flow.totalGames, then further visits
    // (see MenuFlowOptions). onStep is called with each step's line ("menu revealed",
    // "episode 1 chosen", ...), onMove with each move, onResult with each game's result.
    MenuFlowResult PlayFlow(const MenuFlowOptions& flow,
                            const std::function<void(const std::string&)>& onStep,
                            const std::function<void(const AutoplayMove&)>& onMove,
                            const std::function<void(const AutoplayResult&)>& onResult);

private:
    // The menu flow's steps; each fails with the step it could not take and why.
    Status RevealMenu(bool reveal);
    Status OpenSelection();
    Status ChangeSettings(const MenuFlowOptions& flow,
                          const std::function<void(const std::string&)>& onStep);
    Status ChooseEpisodeAndLevel(const MenuFlowOptions& flow);
    Status StepThroughGuide();
    // The final window's choice; sets nextGame when another game has been loaded.
    Status TakeFinalChoice(bool another, bool watchAd,
                           const std::function<void(const std::string&)>& onStep, bool& nextGame);
    Status OpenAlbum(int episode, std::vector<int>& unlocked, bool& shown);
    // The flow's visits, each step in turn, up to the first that cannot be taken; r gathers the
    // games and the album's photos as they come.
    Status WalkFlow(const MenuFlowOptions& flow, MenuFlowResult& r,
                    const std::function<void(const std::string&)>& onStep,
                    const std::function<void(const AutoplayMove&)>& onMove,
                    const std::function<void(const AutoplayResult&)>& onResult);
    // One visit from the revealed main menu: the card and level, the guide, `games` games, the
    // way back and the card's album.
    Status PlayVisit(const MenuFlowOptions& visit, MenuFlowResult& r,
                     const std::function<void(const std::string&)>& onStep,
                     const std::function<void(const AutoplayMove&)>& onMove,
                     const std::function<void(const AutoplayResult&)>& onResult);
    // Taps the back button until the main menu shows again (from the album, the selection).
    Status ReturnToMainMenu();
    // The next visit's card, level and games, drawn among the open ones.
    MenuFlowOptions DrawVisit(const MenuFlowOptions& flow, int gamesLeft);

    AutoPlayer& bot;
};

}  // namespace velmora
