#pragma once
// A two-state toggle of the settings window: a picture that shows the position and two
// captions, the one of the current position highlighted. Derived toggles say what a click does.
//
// Object layout: the toggle's object carries the button; child 0 carries the picture, its
// child 0 the on caption and its child 1 the off caption.
//
// Main thread only.

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace velmora {

class Image;
class Sprite;
class Text;

class Toggle : public Component {
public:
    // Looked up on first use.
    Image* img();
    Text* OnTxt();
    Text* OffTxt();

    // Scene data.
    std::shared_ptr<Sprite> onSprite;
    std::shared_ptr<Sprite> offSprite;
    Color OnTxtColor{0.113f, 0.576f, 0.729f, 1};
    Color OffTxtColor = Color::White();
    bool isOn = true;

    virtual void OnClick() = 0;
    // The toggle's click sound.
    virtual void Sound();

    // Flips the position and shows it.
    void ChangeToggle();

protected:
    void OnFirstFrame() override;

private:
    Ref<Image> image;
    Ref<Text> onText;
    Ref<Text> offText;
};

}  // namespace velmora
