#pragma once
// The one window that tells the player what went wrong: no connection, no space left, content
// damaged or with nowhere to be stored, saves that cannot be written, damaged saves moved aside. A
// centred card like the other windows, one short sentence in the current language and the buttons
// that fit (Retry, Play without saving, Quit, Continue); technical detail goes to the log, never on
// screen.
//
// Messages are queued: one shows at a time, and a message asked for while no window exists (the
// game scene is up, or the menu is still being built) waits for the next window. A tap on a
// button hides the card, calls the asker's choice once and shows the next message.
//
// "Play without saving" also turns on a note in the corner ("Playing without saving") that
// stays while the run goes on without saving. "Quit" asks the run to end (QuitRequested()).
//
// Main thread only.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace velmora {

class Button;
class GameObject;
class LocalizationData;
class Text;

enum class PlayerMessage {
    NoConnection,
    NoSpaceLeft,
    ContentDamaged,
    ContentNotStorable,
    SavesNotWritable,
    SavesMovedAside,
};
enum class MessageButton { Retry, PlayWithoutSaving, Quit, Continue };

struct PlayerMessageRequest {
    PlayerMessage message = PlayerMessage::ContentDamaged;
    // Stands for {path} in the sentence (where damaged saves went); empty when none.
    std::string path;
    std::vector<MessageButton> buttons;
    // Called once with the button tapped; may be empty.
    std::function<void(MessageButton)> chosen;
    // A newer request with the same key replaces a waiting one ("" never replaces).
    std::string key;
};

class PlayerMessageWindow : public Component {
public:
    static constexpr std::size_t buttonKinds = 4;

    static inline ProcessWide<Ref<PlayerMessageWindow>> single;

    // Scene data, made by PlayerMessageWindowBuilder: card is the dimming layer over the
    // screen (it takes every tap while shown), panel the centred window on it.
    Ref<GameObject> card;
    Ref<GameObject> panel;
    Ref<Text> sentence;
    // Indexed by MessageButton.
    std::array<Ref<Button>, buttonKinds> buttons;
    std::array<Ref<Text>, buttonKinds> captions;
    Ref<GameObject> notSavingNote;
    Ref<Text> notSavingText;

    static void Show(PlayerMessageRequest request);
    // Whether a message shows now, and which.
    static bool Showing();
    static PlayerMessage Shown();
    // Messages waiting behind the one shown.
    static std::size_t Waiting();

    // The player chose to play on without saving (or quit): the note shows while it holds.
    static bool PlayingWithoutSaving() { return withoutSaving; }
    static bool QuitRequested() { return quitRequested; }

    // The sentence and the captions in a table; {path} is replaced by path.
    static std::string SentenceOf(const LocalizationData& table, PlayerMessage message,
                                  const std::string& path);
    static const std::string& CaptionOf(const LocalizationData& table, MessageButton button);

    // Forgets every waiting message and the run's choices; for tests, which share a process.
    static void Reset();

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void ShowNext();
    void Choose(MessageButton button);
    void WriteTexts();
    void LayOutButtons(const std::vector<MessageButton>& shown);

    const LocalizationData* writtenWith = nullptr;
    float extraHeight = 0;  // what the shown message's path adds to the panel
    static inline ProcessWide<bool, Lifetime::Process> withoutSaving{false};
    static inline ProcessWide<bool, Lifetime::Process> quitRequested{false};
};

}  // namespace velmora
