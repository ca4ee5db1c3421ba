#pragma once
// One level button of the level window. Its object's name carries the level's 1-based number
// just before the name's last character ("...7)" in a 17-character name, "...10)" in an
// 18-character one); the button shows that number, reads the level's saved state at each
// opening of the window and shows it as one of three pictures (chosen, unlocked, locked).
//
// A tap on an unlocked level chooses it (the start button and, for a level not yet won, the
// reward note show); a second tap on it, or a tap on a locked level (which shows the lock
// note), leaves nothing chosen. At most one level is chosen at a time: currLevel.
//
// Saved level state: the int under <selected signature>"/"<0-based index>; absent or negative
// locked, 0 open, 1 won. Main thread only.
#include <functional>
#include <memory>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace velmora {

class Image;
class Sprite;
class Text;

class LevelElement : public Component {
public:
    // Operations of the menu controller that a level button calls. Shared by every button, so
    // static: set by the menu scene's builder once it has built the buttons, reset when the
    // engine ends (platform/core/ProcessState.h); unset, a button shows no picture and no note.
    struct Callouts {
        std::function<std::shared_ptr<Sprite>()> GetChoosenLevelSprite;
        std::function<std::shared_ptr<Sprite>()> GetUnlockLevelSprite;
        std::function<std::shared_ptr<Sprite>()> GetLockLevelSprite;
        // Show (true) or hide the start button, the reward note and the lock note.
        std::function<void(bool)> ShowStartButton;
        std::function<void(bool)> LevelReachedState;
        std::function<void(bool)> LevelLockState;
    };
    static inline ProcessWide<Callouts> callouts;

    // The chosen level button, or none.
    static inline ProcessWide<Ref<LevelElement>, Lifetime::Scene> currLevel;

    // The piece of an object name that holds the 1-based level number (see above); empty when
    // the name is too short to hold one.
    static std::string_view LevelTextOf(std::string_view objectName);

    // Reads the saved state of this level of the selected episode and shows its picture.
    void SetupSprite();
    // The button's tap: chooses or unchooses this level.
    void OnClick();
    // Clears the choice and hides both notes.
    static void ResetAll();

    Color pickColor = Color::White();
    Color normalColor = Color::White();
    // 0-based; -1 when the name gave no number.
    int levelNumber = -1;
    int levelValidValue = -1;
    bool isValid = false;

    Image* image() const { return img.get(); }
    Text* NumberText() const { return numberText.get(); }

protected:
    void OnFirstFrame() override;

private:
    void ResetSprite();
    void ShowSprite(const std::shared_ptr<Sprite>& sprite);
    void SetNumberColor(Color color);

    Ref<Image> img;
    Ref<Text> numberText;
    std::shared_ptr<Sprite> choosenLevelSprt;
    std::shared_ptr<Sprite> unlockLevelSprt;
    std::shared_ptr<Sprite> lockLevelSprt;
};

}  // namespace velmora
