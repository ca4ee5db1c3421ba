#pragma once
// Developer tools: the on-screen log overlay (DebugLogger), the key chords that delete every
// saved value or grant the reward (AntiDeleteAll) and the frame-rate counter (MonitorFPS).
// They are part of the scenes only in developer mode, which a developer turns on with
// --developer or the "developer" setting; a player's game has none of them.
//
// DebugLogger shows every log line, newest first, in a half-transparent box at the top left
// of the screen: 10 pixels from the left and top edges, 400 by 1080 pixels, white text of
// size 25. It keeps at most 50000 characters, dropping the oldest tail. The box is its own
// canvas (drawn over the game), made on the first frame.
//
// Main thread only.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace velmora {

class GameObject;
class Image;
class Text;
class Texture;

class DeveloperTools {
public:
    DeveloperTools() = delete;

    // Off by default; app/ sets it from --developer or the setting before the first scene.
    static inline ProcessWide<bool, Lifetime::Process> enabled{false};

    // In developer mode, adds the tools to parent (the persistent object): a DebugLogger and an
    // AntiDeleteAll on an object "DeveloperTools", and a MonitorFPS label at the screen's top
    // right. Returns that object, or null (and adds nothing) outside developer mode.
    static GameObject* AddTo(GameObject* parent);
};

class DebugLogger : public Component {
public:
    static constexpr std::size_t maxLogLength = 50000;
    // Drawn over every canvas of the game.
    static constexpr int overlaySortingOrder = 31000;

    struct GuiStyle {
        int fontSize = 0;
        Color textColor;
    };

    static inline ProcessWide<Ref<DebugLogger>> single;

    std::string log;
    Rect rect;
    std::shared_ptr<Texture> texture;
    GuiStyle myStyle;

    // Prepends message and a line break; stackTrace and type are not used.
    void LogMessage(std::string_view message, std::string_view stackTrace, LogLevel type);

    // The overlay's parts, made on the first frame.
    Image* background() const { return backgroundImage.get(); }
    Text* field() const { return fieldText.get(); }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Subscribe();
    void Unsubscribe();
    void BuildOverlay();
    // The immediate-mode pass: the box over rect and the log in it.
    void Draw();

    bool subscribed = false;
    Log::ListenerId listener = 0;
    Ref<Image> backgroundImage;
    Ref<Text> fieldText;
    std::shared_ptr<Texture> drawnTexture;
};

}  // namespace velmora
