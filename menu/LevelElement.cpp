/*
 * Runs one level button from its name to its tap. The first frame takes the pictures, the label's
 * colour and the level number; SetupSprite reads the saved state into isValid and levelValidValue,
 * and OnClick decides from them what to choose and which notes to show. The buttons share
 * currLevel, through which a tap on one resets the button chosen before. SetupSprite relies on the
 * pictures and number from the first frame.
 */
#include "menu/LevelElement.h"

#include <charconv>
#include <optional>
#include <string>

#include "content/DecimalText.h"
#include "content/EpisodeData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace velmora {

namespace {

void Call(const std::function<void(bool)>& callout, bool state) {
    if (callout) callout(state);
}

std::shared_ptr<Sprite> Get(const std::function<std::shared_ptr<Sprite>()>& callout) {
    return callout ? callout() : nullptr;
}

}  // namespace

std::string_view LevelElement::LevelTextOf(std::string_view objectName) {
    // The names end in the number and one closing character; a 17-character name holds a
    // one-digit number, any other a two-digit one. Lengths count bytes: the scene's button
    // names are plain ASCII, where bytes and characters agree.
    if (objectName.size() == 17) return objectName.substr(15, 1);
    // Keeps size() - 3 from wrapping around, as sizes are unsigned.
    if (objectName.size() < 3) return {};
    return objectName.substr(objectName.size() - 3, 2);
}

void LevelElement::OnFirstFrame() {
    choosenLevelSprt = Get(callouts.GetChoosenLevelSprite);
    unlockLevelSprt = Get(callouts.GetUnlockLevelSprite);
    lockLevelSprt = Get(callouts.GetLockLevelSprite);

    numberText = Ref<Text>(gameObject()->GetComponentInChildren<Text>(true));
    // Taken before a choice recolours the label; ResetSprite puts it back.
    if (numberText) normalColor = numberText->color;
    img = Ref<Image>(gameObject()->GetComponent<Image>());
    if (Button* button = gameObject()->GetComponent<Button>()) {
        Ref<LevelElement> self(this);
        button->onClick.AddListener([self] {
            if (self) self->OnClick();
        });
    }

    const std::string_view piece = LevelTextOf(gameObject()->name());
    if (gameObject()->ChildCount() > 0) {
        if (Text* label = gameObject()->GetChild(0)->GetComponent<Text>()) label->text = piece;
    }
    const std::optional<int> number = ParseShownInt(piece);
    if (!number) Log::Error("Level text is INCORRECT!");
    // An 18-character name ending in "10)" gives the piece "10" and so index 9; a piece that is no
    // number gives 0 - 1 = -1.
    levelNumber = number.value_or(0) - 1;
}

void LevelElement::ShowSprite(const std::shared_ptr<Sprite>& sprite) {
    if (img) img->sprite = sprite;
}

void LevelElement::SetNumberColor(Color color) {
    if (numberText) numberText->color = color;
}

// For index 6 the key is the selected signature followed by "/6". A saved 0 or 1 makes the level
// valid; a saved negative stays in levelValidValue and falls through to the locked picture, as a
// missing key does with -1.
void LevelElement::SetupSprite() {
    const std::string key = EpisodeData::GetCurrSignature() + "/" + std::to_string(levelNumber);
    if (Preferences::HasKey(key)) {
        levelValidValue = Preferences::GetInt(key);
        if (levelValidValue >= 0) {
            isValid = true;
            ShowSprite(unlockLevelSprt);
            return;
        }
    } else {
        levelValidValue = -1;
    }
    isValid = false;
    ShowSprite(lockLevelSprt);
}

void LevelElement::OnClick() {
    LevelElement* chosen = currLevel.get();
    // The reset comes first because it hides the start button, which a valid choice below shows
    // again.
    if (chosen != nullptr) chosen->ResetSprite();

    if (chosen == nullptr || chosen->levelNumber != levelNumber) {
        if (isValid) {
            currLevel = Ref<LevelElement>(this);
            ShowSprite(choosenLevelSprt);
            SetNumberColor(pickColor);
            Call(callouts.ShowStartButton, true);
            EpisodeData::SetLevel(levelNumber);
            // The reward note is for a level not won yet.
            Call(callouts.LevelReachedState, levelValidValue != 1);
            Call(callouts.LevelLockState, false);
            return;
        }
        Call(callouts.LevelLockState, true);
        Call(callouts.LevelReachedState, false);
        currLevel.reset();
        return;
    }

    // The chosen level tapped again: nothing stays chosen.
    if (!isValid) Call(callouts.LevelLockState, true);
    Call(callouts.LevelReachedState, false);
    currLevel.reset();
}

void LevelElement::ResetSprite() {
    ShowSprite(isValid ? unlockLevelSprt : lockLevelSprt);
    SetNumberColor(normalColor);
    Call(callouts.ShowStartButton, false);
}

// Both notes are hidden even with nothing chosen, because a tap on a locked level leaves its note
// showing and currLevel empty.
void LevelElement::ResetAll() {
    if (LevelElement* chosen = currLevel.get()) chosen->ResetSprite();
    currLevel.reset();
    Call(callouts.LevelLockState, false);
    Call(callouts.LevelReachedState, false);
}

}  // namespace velmora
